#include "IslandGroups.h"
#include "Islands.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

SG_POINT Moved(const sgCMatrix& m, SG_POINT p) {
    m.ApplyMatrixToPoint(p);
    return p;
}

void ExpectNear(const SG_POINT& a, const SG_POINT& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool IsIdentity(const sgCMatrix& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m.At(r, c) - (r == c ? 1.0 : 0.0)) > 1e-12)
                return false;
    return true;
}

TEST(RotationBetween, IdentityCases) {
    struct Case {
        SG_POINT a, b, fallback;
    };
    const Case cases[] = {
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}}, // same direction
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, // zero vector
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 0}}, // opposite, no fallback
        {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}},  // vertical normal with no horizontal part
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsIdentity(RotationBetween(c.a, c.b, c.fallback)));
}

TEST(RotationBetween, OppositeDirectionsTurnHalfAboutTheFallback) {
    const sgCMatrix m = RotationBetween({0, 1, 0}, {0, -1, 0}, {0, 0, 1});
    ExpectNear(Moved(m, {0, 1, 0}), {0, -1, 0});
    ExpectNear(Moved(m, {1, 0, 5}), {-1, 0, 5});
}

TEST(RotationBetween, TakesAOntoBForAcuteAndObtuseAngles) {
    for (double deg : {10.0, 45.0, 89.0, 91.0, 135.0, 170.0}) {
        const double t = deg * kPi / 180.0;
        const SG_POINT b{std::cos(t), std::sin(t), 0};
        const sgCMatrix m = RotationBetween({3, 0, 0}, b, {0, 0, 1});
        ExpectNear(Moved(m, {1, 0, 0}), b);
        ExpectNear(Moved(m, {0, 0, 1}), {0, 0, 1}); // about the z axis
    }
}

TEST(RotationBetween, SineRoundedAboveOneStaysDefined) {
    // Square directions whose cross product may round to a length above 1.
    const double c = std::cos(0.7), s = std::sin(0.7);
    const sgCMatrix m = RotationBetween({c, s, 0}, {-s, c, 0}, {0, 0, 1});
    const SG_POINT p = Moved(m, {c, s, 0});
    ExpectNear(p, {-s, c, 0});
}

struct Grouping {
    std::vector<MeshTriangle> triangles;
    std::vector<Island> islands;
    std::vector<IslandGroup> groups;
};

Grouping Grouped(const fixtures::Corners& corners, const IslandSelector& selector) {
    Grouping g;
    EXPECT_TRUE(MeshFromCorners(corners, g.triangles));
    UpdateMeshTolerance(g.triangles);
    FindTriangleNeighbours(g.triangles);
    g.islands = FindIslands(g.triangles);
    g.groups = FindIslandGroups(g.triangles, g.islands, selector);
    return g;
}

TEST(IslandGroups, FlatFaceIsOneGroupWithIdentityUnfold) {
    const SimpleNormalSelector up({0, 0, 1}, true);
    Grouping g = Grouped(fixtures::UnitCube(), up);
    ASSERT_EQ(g.groups.size(), 1u);
    ASSERT_EQ(g.groups[0].size(), 1u);
    const Island& top = g.islands[static_cast<std::size_t>(g.groups[0][0])];
    EXPECT_TRUE(top.selected);
    EXPECT_TRUE(IsIdentity(top.unfold));
    int selected = 0;
    for (const Island& island : g.islands) {
        EXPECT_TRUE(island.visited);
        selected += island.selected;
    }
    EXPECT_EQ(selected, 1);
}

TEST(IslandGroups, SeparateAcceptedFacesAreSeparateGroupsInIslandOrder) {
    fixtures::Corners mesh;
    fixtures::AddBox(mesh, {5, 0, 0}, {6, 1, 1});
    fixtures::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    const SimpleNormalSelector up({0, 0, 1}, true);
    Grouping g = Grouped(mesh, up);
    ASSERT_EQ(g.groups.size(), 2u);
    EXPECT_LT(g.groups[0][0], g.groups[1][0]);
    // The first group is the first box's top.
    const MeshTriangle& t = g.triangles[static_cast<std::size_t>(
        g.islands[static_cast<std::size_t>(g.groups[0][0])].triangles[0])];
    EXPECT_GE(t.p0.x, 5.0);
}

TEST(IslandGroups, CurvedStripsUnfoldIntoTheRootPlaneEdgeToEdge) {
    // Eight strips on a circle of radius 5 about (1, 2), 10 degrees each.
    const int count = 8;
    const double step = 10.0 * kPi / 180.0, r = 5.0;
    const CylindricalSelector outward({1, 2, 0}, false);
    Grouping g = Grouped(fixtures::CylinderStrips(1, 2, r, 0.3, step, count, 3.0), outward);
    ASSERT_EQ(g.groups.size(), 1u);
    ASSERT_EQ(g.groups[0].size(), static_cast<std::size_t>(count));

    const Island& root = g.islands[static_cast<std::size_t>(g.groups[0][0])];
    EXPECT_TRUE(IsIdentity(root.unfold));
    const MeshTriangle& seed = g.triangles[static_cast<std::size_t>(root.triangles[0])];
    SG_POINT normal = seed.normal;
    sgSpaceMath::NormalVector(normal);
    const double chord = 2.0 * r * std::sin(step / 2.0);

    // Every unfolded corner lies in the root's plane; the bottom corners
    // spread along it at whole multiples of the chord from the root's first.
    const SG_POINT start{1 + r * std::cos(0.3), 2 + r * std::sin(0.3), 0};
    const SG_POINT along{std::cos(0.3 + step / 2 + kPi / 2), std::sin(0.3 + step / 2 + kPi / 2), 0};
    std::vector<int> used(count + 1, 0);
    for (int32_t i : g.groups[0]) {
        const Island& island = g.islands[static_cast<std::size_t>(i)];
        for (int32_t t : island.triangles) {
            const MeshTriangle& tri = g.triangles[static_cast<std::size_t>(t)];
            for (SG_POINT p : {tri.p0, tri.p1, tri.p2}) {
                island.unfold.ApplyMatrixToPoint(p);
                EXPECT_NEAR(sgSpaceMath::VectorsScalarMult(p - start, normal), 0.0, 1e-9);
                const double s = sgSpaceMath::VectorsScalarMult(p - start, along) / chord;
                const double k = std::round(s);
                EXPECT_NEAR(s, k, 1e-9);
                ASSERT_GE(k, 0);
                ASSERT_LE(k, count);
                used[static_cast<std::size_t>(k)] = 1;
            }
        }
    }
    // No gap: every position from 0 to count is a corner of some strip.
    for (int k = 0; k <= count; ++k)
        EXPECT_EQ(used[static_cast<std::size_t>(k)], 1) << k;
}

// Accepts the vertical faces whose normal has no negative x.
class EastAndSouth : public IslandSelector {
  public:
    bool Select(const std::vector<MeshTriangle>& triangles, const Island& island) const override {
        const SG_POINT& n = triangles[static_cast<std::size_t>(island.triangles[0])].normal;
        return n.z == 0.0 && n.x >= 0.0;
    }
};

TEST(IslandGroups, ObtuseFoldUnfoldsPastTheSharedEdge) {
    // A triangular prism: its south and east faces meet at 123.7 degrees
    // between their normals. The east face must open out into the south
    // face's plane on the far side of the shared edge, not fold over it.
    fixtures::Corners mesh;
    const std::vector<SG_POINT> plan{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}};
    fixtures::AddPrismSides(mesh, plan, 0.0, 1.0, false);
    fixtures::AddTriangle(mesh, {0, 0, 0}, {2, 3, 0}, {4, 0, 0});
    fixtures::AddTriangle(mesh, {0, 0, 1}, {4, 0, 1}, {2, 3, 1});
    const EastAndSouth selector;
    Grouping g = Grouped(mesh, selector);
    ASSERT_EQ(g.groups.size(), 1u);
    ASSERT_EQ(g.groups[0].size(), 2u);
    double along[2] = {1e9, -1e9};
    for (int32_t i : g.groups[0]) {
        const Island& island = g.islands[static_cast<std::size_t>(i)];
        for (int32_t t : island.triangles) {
            const MeshTriangle& tri = g.triangles[static_cast<std::size_t>(t)];
            for (SG_POINT p : {tri.p0, tri.p1, tri.p2}) {
                island.unfold.ApplyMatrixToPoint(p);
                EXPECT_NEAR(p.y, 0.0, 1e-9); // the south face's plane
                along[0] = std::min(along[0], p.x);
                along[1] = std::max(along[1], p.x);
            }
        }
    }
    // South 4 long, east sqrt(13) beyond it.
    EXPECT_NEAR(along[0], 0.0, 1e-9);
    EXPECT_NEAR(along[1], 4.0 + std::sqrt(13.0), 1e-9);
}

TEST(IslandGroups, LongCurvedFaceWalksWithoutDeepRecursion) {
    // A full ring of many narrow strips: one group of all of them.
    const int count = 4000;
    const CylindricalSelector outward({0, 0, 0}, false);
    Grouping g =
        Grouped(fixtures::CylinderStrips(0, 0, 100.0, 0.0, 2 * kPi / count, count, 1.0), outward);
    ASSERT_EQ(g.groups.size(), 1u);
    EXPECT_EQ(g.groups[0].size(), static_cast<std::size_t>(count));
}

TEST(IslandGroups, RejectedIslandBetweenTwoAcceptedMakesTwoGroups) {
    // Strips 0 and 2 face out, the middle one is turned by 90 degrees:
    // both outer ones are accepted but only meet through the middle one.
    fixtures::Corners mesh;
    fixtures::AddQuad(mesh, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, -1, 0});
    fixtures::AddQuad(mesh, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0});
    fixtures::AddQuad(mesh, {1, 1, 0}, {2, 1, 0}, {2, 1, 1}, {1, 1, 1}, {0, -1, 0});
    const SimpleNormalSelector front({0, 1, 0}, false);
    Grouping g = Grouped(mesh, front);
    ASSERT_EQ(g.islands.size(), 3u);
    ASSERT_EQ(g.groups.size(), 2u);
    EXPECT_EQ(g.groups[0], IslandGroup{0});
    EXPECT_EQ(g.groups[1], IslandGroup{2});
    EXPECT_FALSE(g.islands[1].selected);
}

} // namespace
