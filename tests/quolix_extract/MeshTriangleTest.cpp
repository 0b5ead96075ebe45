/*
 * Checks the unit normal that TriangleNormal gives and the corner order of the three-point
 * MeshTriangle constructor. It also checks the tolerance set by UpdateMeshTolerance and
 * UpdateMeshToleranceFromCorners, which PointTolerance, EdgeTolerance and PointsCoincide then
 * read. The tolerance is held between calls, so each test sets it before reading it.
 */
#include "MeshTriangle.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

MeshTriangle Triangle(SG_POINT a, SG_POINT b, SG_POINT c) {
    MeshTriangle t;
    t.p0 = a;
    t.p1 = b;
    t.p2 = c;
    return t;
}

TEST(TriangleNormal, IsUnitAndFollowsCornerOrder) {
    // Corners turning counter-clockwise as seen from +z give +z; swapping two corners flips the
    // sign.
    const SG_POINT n = TriangleNormal(Triangle({0, 0, 0}, {2, 0, 0}, {0, 3, 0}));
    EXPECT_DOUBLE_EQ(n.z, 1.0);
    const SG_POINT m = TriangleNormal(Triangle({0, 0, 0}, {0, 3, 0}, {2, 0, 0}));
    EXPECT_DOUBLE_EQ(m.z, -1.0);
}

TEST(TriangleNormal, SnapsTinyComponentsToZeroWithoutRenormalising) {
    // Tilted by 5e-6 about x: the y component is about -5e-6.
    const double e = 5e-6;
    const SG_POINT n = TriangleNormal(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, e}));
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.x, 0.0);
    EXPECT_LT(n.z, 1.0); // the remaining component is not scaled up again
    // 2e-5 is kept.
    const SG_POINT k = TriangleNormal(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 2e-5}));
    EXPECT_NE(k.y, 0.0);
}

TEST(MeshTriangle, ThreePointConstructorStoresCornersReversed) {
    const MeshTriangle t({1, 0, 0}, {2, 0, 0}, {3, 0, 0});
    EXPECT_EQ(t.p0.x, 3.0);
    EXPECT_EQ(t.p1.x, 2.0);
    EXPECT_EQ(t.p2.x, 1.0);
}

TEST(MeshTolerance, IsHalfTheShortestEdgeLessEpsilon) {
    std::vector<MeshTriangle> mesh{Triangle({0, 0, 0}, {4, 0, 0}, {0, 3, 0}),
                                   Triangle({0, 0, 0}, {0.5, 0, 0}, {0, 2, 0})};
    UpdateMeshTolerance(mesh);
    // The shortest edge across both triangles is 0.5, halved to 0.25, less one DBL_EPSILON; with
    // no triangles the shortest edge counts as DBL_MAX.
    EXPECT_EQ(PointTolerance(), 0.25 - DBL_EPSILON);
    EXPECT_EQ(EdgeTolerance(), PointTolerance());

    UpdateMeshTolerance({});
    EXPECT_EQ(PointTolerance(), DBL_MAX * 0.5 - DBL_EPSILON);
}

TEST(MeshTolerance, PointsCoincideStrictlyBelowTolerance) {
    std::vector<MeshTriangle> mesh{Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})};
    UpdateMeshTolerance(mesh);
    const double tol = PointTolerance();
    EXPECT_TRUE(PointsCoincide({0, 0, 0}, {tol * 0.999, 0, 0}));
    // A distance exactly equal to the tolerance does not coincide, because the test is strictly
    // less-than.
    EXPECT_FALSE(PointsCoincide({0, 0, 0}, {tol, 0, 0}));
    EXPECT_FALSE(PointsCoincide({0, 0, 0}, {tol * 1.001, 0, 0}));
}

TEST(MeshTolerance, FromCornersAsFromTheirTriangles) {
    const struct {
        const char* name;
        std::vector<SG_POINT> corners;
        double tolerance;
    } cases[] = {
        {"two triangles",
         {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0.5, 0, 0}, {0, 2, 0}},
         0.25 - DBL_EPSILON},
        {"closing edge shortest", {{0, 0, 0}, {4, 0, 0}, {0.2, 0, 0}}, 0.1 - DBL_EPSILON},
        {"left over corners ignored",
         {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0.1, 0, 0}},
         1.5 - DBL_EPSILON},
        {"no triangle", {{0, 0, 0}, {0.1, 0, 0}}, DBL_MAX * 0.5 - DBL_EPSILON},
    };
    // The closing edge from (0.2, 0, 0) back to the origin counts, giving 0.1. Two corners left
    // after the last whole triangle are ignored, so the first triangle's shortest edge of 3 gives
    // 1.5.
    for (const auto& c : cases) {
        UpdateMeshToleranceFromCorners(c.corners);
        EXPECT_EQ(c.tolerance, PointTolerance()) << c.name;
        EXPECT_EQ(c.tolerance, EdgeTolerance()) << c.name;
    }
}

} // namespace
