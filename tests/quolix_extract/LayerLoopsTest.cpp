/*
 * Runs TraceLayerLoops over the fixture meshes with a face selector, a target direction and an
 * optional point, and checks the groups of loops it returns: one group per polygon, each loop
 * closed and laid flat in the plane the target names. AnswerOf turns those groups into the
 * serialised answer through PolygonAnswer, picking each outer loop with OuterLoopIndex, so the
 * exact-string tests cover tracing and writing together. OuterLoopIndex is also tested on its own,
 * over made and unmade outlines.
 */
#include "LayerLoops.h"
#include "MakeFaceFromLoops.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Loops are closed, with the last point repeating the first, so summing consecutive pairs already
// counts the closing edge; a loop of zero or one point gives 0.
double Perimeter(const Loop& loop) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        sum += sgSpaceMath::PointsDistance(loop[i], loop[i + 1]);
    return sum;
}

// The answer as the extraction writes it when the kernel makes every contour.
std::string AnswerOf(const std::vector<std::vector<Loop>>& groups) {
    // Every loop is marked as made, so OuterLoopIndex picks the loop of largest perimeter in each
    // group; each group becomes one polygon, in the order given.
    PolygonAnswer answer;
    for (const std::vector<Loop>& loops : groups) {
        std::vector<LoopOutline> outlines;
        for (const Loop& loop : loops)
            outlines.push_back({true, Perimeter(loop)});
        answer.AddPolygon(loops, OuterLoopIndex(outlines));
    }
    return answer.Serialise();
}

// A box 4 long in x, 0.2 deep in y and 2 high, whose -y face lies in the plane y = 0.
fixtures::Corners WallPiece() {
    fixtures::Corners mesh;
    fixtures::AddBox(mesh, {0, 0, 0}, {4, 0.2, 2});
    return mesh;
}

// With the point (1, 5, 0.5) the expected outline runs x from -1 to 3, which is the 0 to 4 face
// shifted back by the point's x, while z keeps 0 to 2 and y is 0; the closed loop has five points.
TEST(TraceLayerLoops, WallPieceGivesTheExactAnswer) {
    const SimpleNormalSelector front({0, 1, 0}, false);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(
        TraceLayerLoops(WallPiece(), front, {0, -1, 0}, false, SG_POINT{1, 5, 0.5}, groups));
    EXPECT_EQ(AnswerOf(groups),
              "{\"polygons\":[{\"loops\":[[{\"x\":-1,\"y\":0,\"z\":0},{\"x\":3,\"y\":0,\"z\":0},"
              "{\"x\":3,\"y\":0,\"z\":2},{\"x\":-1,\"y\":0,\"z\":2},{\"x\":-1,\"y\":0,\"z\":0}]],"
              "\"outerIndex\":0}]}");
}

TEST(TraceLayerLoops, BackFaceIsTurnedHalfwayOntoTheTarget) {
    // The face looking +y is turned about the vertical onto -y: x runs back.
    const SimpleNormalSelector back({0, 1, 0}, true);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(TraceLayerLoops(WallPiece(), back, {0, -1, 0}, false, SG_POINT{0, 0, 0}, groups));
    ASSERT_EQ(groups.size(), 1u);
    // After the half turn the box's x span of 0 to 4 lands on -4 to 0, so every corner sits at x 0
    // or -4, within rounding.
    for (const SG_POINT& p : groups[0][0]) {
        EXPECT_TRUE(std::fabs(p.x) < 1e-12 || std::fabs(p.x + 4.0) < 1e-12) << p.x;
        EXPECT_EQ(p.y, 0.0);
    }
}

TEST(TraceLayerLoops, SlabBottomWithOpeningHasOuterAndHole) {
    const SimpleNormalSelector down({0, 0, 1}, false);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(
        TraceLayerLoops(fixtures::BoxWithHole(), down, {0, 0, 1}, false, std::nullopt, groups));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u);
    std::vector<LoopOutline> outlines;
    for (const Loop& loop : groups[0])
        outlines.push_back({true, Perimeter(loop)});
    // With exactly two loops the other index is 1 - outer: the 3 x 3 outline has perimeter 12 and
    // the 1 x 1 opening has perimeter 4.
    const int32_t outer = OuterLoopIndex(outlines);
    EXPECT_DOUBLE_EQ(outlines[static_cast<std::size_t>(outer)].perimeter, 12.0);
    EXPECT_DOUBLE_EQ(outlines[static_cast<std::size_t>(1 - outer)].perimeter, 4.0);
    // The half turn about the vertical puts the plan at negative x and y.
    for (const Loop& loop : groups[0])
        for (const SG_POINT& p : loop) {
            EXPECT_EQ(p.z, 0.0);
            EXPECT_LE(p.x, 1e-12);
            EXPECT_LE(p.y, 1e-12);
        }
}

TEST(TraceLayerLoops, LShapeTopIsOneLoopOfSevenPoints) {
    const SimpleNormalSelector up({0, 0, 1}, true);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(TraceLayerLoops(fixtures::LShape(), up, {0, 0, 1}, false, std::nullopt, groups));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    const Loop& loop = groups[0][0];
    ASSERT_EQ(loop.size(), 7u);
    // Shoelace sum over the closed loop: an L made of a 2 x 1 and a 1 x 1 square has area 3, and
    // the positive sign means the six corners run counter-clockwise about +z.
    double area = 0.0;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        area += loop[i].x * loop[i + 1].y - loop[i + 1].x * loop[i].y;
    EXPECT_DOUBLE_EQ(area / 2.0, 3.0); // counter-clockwise about +z
}

TEST(TraceLayerLoops, CurvedFaceUnfoldsIntoOneFlatRectangle) {
    const int count = 6;
    const double step = 12.0 * kPi / 180.0, r = 5.0, h = 2.5;
    const CylindricalSelector outward({3, -2, 0}, false);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(TraceLayerLoops(fixtures::CylinderStrips(3, -2, r, 1.0, step, count, h), outward,
                                {0, -1, 0}, false, std::nullopt, groups));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    const Loop& loop = groups[0][0];
    // 2 * 6 + 3 = 15 points: seven along the bottom, seven along the top, and the repeated first
    // point.
    EXPECT_EQ(loop.size(), static_cast<std::size_t>(2 * count + 3));
    double xmin = 1e9, xmax = -1e9, zmin = 1e9, zmax = -1e9, area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const SG_POINT& p = loop[i];
        EXPECT_EQ(p.y, 0.0);
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        zmin = std::min(zmin, p.z);
        zmax = std::max(zmax, p.z);
        if (i + 1 < loop.size())
            area += p.x * loop[i + 1].z - loop[i + 1].x * p.z;
    }
    // Each strip is flat, so its unfolded width is the chord 2 r sin(step / 2), not the arc; six
    // chords make the rectangle's width.
    const double chord = 2.0 * r * std::sin(step / 2.0);
    EXPECT_NEAR(xmax - xmin, count * chord, 1e-9);
    EXPECT_NEAR(zmax - zmin, h, 1e-9);
    // No gaps or overlaps: the outline's area is the strips' area.
    EXPECT_NEAR(std::fabs(area / 2.0), count * chord * h, 1e-9);
}

TEST(TraceLayerLoops, SeparateFacesAreSeparatePolygonsInIslandOrder) {
    fixtures::Corners mesh;
    fixtures::AddBox(mesh, {10, 0, 0}, {12, 0.2, 1});
    fixtures::AddBox(mesh, {0, 0, 0}, {3, 0.2, 2});
    const SimpleNormalSelector front({0, 1, 0}, false);
    std::vector<std::vector<Loop>> groups;
    ASSERT_TRUE(TraceLayerLoops(mesh, front, {0, -1, 0}, false, SG_POINT{0, 0, 0}, groups));
    // The box added first, at x 10 to 12, comes out first, so groups follow the order in which
    // faces appear in the mesh, not their x.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_GE(groups[0][0][0].x, 10.0);
    EXPECT_LE(groups[1][0][0].x, 3.0);
}

TEST(TraceLayerLoops, NoAcceptedFaceGivesNoGroups) {
    const SimpleNormalSelector slanted({1, 1, 0}, false);
    std::vector<std::vector<Loop>> groups;
    // A normal along (1, 1, 0) matches no face of the box; tracing still succeeds, giving no
    // groups and an empty polygon list.
    ASSERT_TRUE(TraceLayerLoops(WallPiece(), slanted, {0, -1, 0}, false, std::nullopt, groups));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(AnswerOf(groups), "{\"polygons\":[]}");
}

TEST(OuterLoopIndex, LargestMadePerimeterFirstOfEqual) {
    struct Case {
        std::vector<LoopOutline> outlines;
        int32_t outer;
    };
    // The expected index is the largest perimeter among made loops, the first of equals. Unmade
    // loops are skipped when any loop is made, as in the last case, where 20 loses to 3. With no
    // loop made, or no loops at all, the answer is 0.
    const Case cases[] = {
        {{}, 0},
        {{{true, 4}, {true, 12}}, 1},
        {{{true, 12}, {true, 4}}, 0},
        {{{true, 8}, {true, 8}}, 0},
        {{{true, 4}, {false, 12}}, 0},
        {{{false, 4}, {false, 12}}, 0},
        {{{false, 20}, {true, 1}, {true, 3}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OuterLoopIndex(c.outlines), c.outer);
}

} // namespace
