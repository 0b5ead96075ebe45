/*
 * Checks CorePolygon2D::Substract, which takes a cut polygon away from a polygon and appends the
 * pieces that remain to an array. The table cases compare the piece areas, sorted largest first.
 * Unless a case says the polygon comes back unchanged, they also check that outlines run
 * counter-clockwise and holes clockwise, and how many holes the largest piece has. Separate tests
 * check that a cut that misses keeps arcs and flags as given, that cut arcs are followed by
 * chords, and that an empty polygon yields no pieces.
 */
#include "Geometry/CorePolygon2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

Geometry::Contour2D Rect(double x0, double y0, double x1, double y1) {
    Geometry::Contour2D rect;
    rect.vertices = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return rect;
}

Geometry::Polygon2D Square10() {
    return Geometry::Polygon2D(Rect(0, 0, 10, 10), {});
}

// holesOfLargest is checked on every piece whose area matches pieceAreas[0].
struct DifferenceCase {
    const char* name;
    Geometry::Polygon2D polygon;
    Geometry::Polygon2D cut;
    std::vector<double> pieceAreas; // largest first
    std::size_t holesOfLargest;
    bool unchanged = false; // the cut misses: the polygon comes back as given
};

TEST(Substract, AnswersThePiecesThatRemain) {
    Geometry::Contour2D clockwise = Rect(0, 0, 10, 10);
    std::reverse(clockwise.vertices.begin(), clockwise.vertices.end());
    // Areas of the remaining pieces: a 2 × 3 hole leaves 100 − 6 = 94. The edge cut overlaps 2 ×
    // 2, leaving 96. The 2-wide strip at x 3..5 leaves 0..3 (30) and 5..10 (50). The cut inside
    // the existing 4 × 4 hole changes nothing, so 84. The overlapping cut merges with that hole to
    // remove 16 + 4 − 1 = 19, leaving 81.
    const DifferenceCase cases[] = {
        {"hole inside", Square10(), Geometry::Polygon2D(Rect(2, 2, 4, 5), {}), {94}, 1},
        {"cut through an edge", Square10(), Geometry::Polygon2D(Rect(8, 2, 12, 4), {}), {96}, 0},
        {"split in two", Square10(), Geometry::Polygon2D(Rect(3, -1, 5, 11), {}), {50, 30}, 0},
        {"cut covers it", Square10(), Geometry::Polygon2D(Rect(-1, -1, 11, 11), {}), {}, 0},
        {"clockwise polygon",
         Geometry::Polygon2D(clockwise, {}),
         Geometry::Polygon2D(Rect(2, 2, 4, 5), {}),
         {94},
         1},
        {"cut inside an existing hole",
         Geometry::Polygon2D(Rect(0, 0, 10, 10), {Rect(1, 1, 5, 5)}),
         Geometry::Polygon2D(Rect(2, 2, 3, 3), {}),
         {84},
         1,
         true},
        {"cut overlapping an existing hole",
         Geometry::Polygon2D(Rect(0, 0, 10, 10), {Rect(1, 1, 5, 5)}),
         Geometry::Polygon2D(Rect(4, 4, 6, 6), {}),
         {81},
         1},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GS::Array<Geometry::Polygon2D> pieces;
        ASSERT_EQ(Geometry::CorePolygon2D::Substract(c.polygon, c.cut, pieces), NoError);
        std::vector<double> areas;
        for (const Geometry::Polygon2D& piece : pieces)
            areas.push_back(piece.CalcArea());
        std::sort(areas.rbegin(), areas.rend());
        ASSERT_EQ(areas.size(), c.pieceAreas.size());
        for (std::size_t i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(areas[i], c.pieceAreas[i], 1e-9);
        for (const Geometry::Polygon2D& piece : pieces) {
            // The unchanged case comes back as given. Its hole Rect(1, 1, 5, 5) runs
            // counter-clockwise with positive area, so the direction checks are skipped for it.
            if (!c.unchanged) {
                EXPECT_GT(piece.outline.SignedArea(), 0.0);
                for (const Geometry::Contour2D& hole : piece.holes)
                    EXPECT_LT(hole.SignedArea(), 0.0);
            }
            // The largest piece is found by its area, since the order of the pieces is not fixed.
            if (std::fabs(piece.CalcArea() - c.pieceAreas[0]) < 1e-9) {
                EXPECT_EQ(piece.holes.size(), c.holesOfLargest);
            }
        }
    }
}

TEST(Substract, CutThatMissesLeavesThePolygonWithItsArcs) {
    Geometry::Contour2D arched = Rect(0, 0, 4, 2);
    arched.arcAngles = {0, Pi, 0, 0};
    const Geometry::Polygon2D polygon(arched, {}, 0x1f);
    for (const Geometry::Polygon2D& cut :
         {Geometry::Polygon2D(0x1f), Geometry::Polygon2D(Rect(20, 20, 22, 22), {})}) {
        GS::Array<Geometry::Polygon2D> pieces;
        ASSERT_EQ(Geometry::CorePolygon2D::Substract(polygon, cut, pieces), NoError);
        ASSERT_EQ(pieces.GetSize(), 1u);
        EXPECT_EQ(pieces[0].outline.arcAngles, arched.arcAngles);
        EXPECT_EQ(pieces[0].flags, 0x1fu);
    }
}

TEST(Substract, ArcsAreFollowedWhenCut) {
    // A 4 x 2 rectangle with a half-circle bulge on its right, minus its
    // left half.
    Geometry::Contour2D arched = Rect(0, 0, 4, 2);
    arched.arcAngles = {0, Pi, 0, 0};
    GS::Array<Geometry::Polygon2D> pieces;
    ASSERT_EQ(Geometry::CorePolygon2D::Substract(Geometry::Polygon2D(arched, {}),
                                                 Geometry::Polygon2D(Rect(-1, -1, 2, 3), {}),
                                                 pieces),
              NoError);
    ASSERT_EQ(pieces.GetSize(), 1u);
    // 2 x 2 plus the half disc, less what the chords cut off (64 steps per turn).
    const double halfDisc = 16 * std::sin(2 * Pi / 64);
    EXPECT_NEAR(pieces[0].CalcArea(), 4 + halfDisc, 1e-9);
    // The approximated bulge must still reach x = 5.
    EXPECT_NEAR(pieces[0].GetBoundBox().xMax, 5.0, 1e-9);
}

TEST(Substract, EmptyPolygonLeavesNothing) {
    GS::Array<Geometry::Polygon2D> pieces;
    // Nothing to subtract from: the call succeeds and appends no piece.
    EXPECT_EQ(Geometry::CorePolygon2D::Substract(Geometry::Polygon2D(), Square10(), pieces),
              NoError);
    EXPECT_TRUE(pieces.IsEmpty());
}

} // namespace
