/*
 * Checks that Geometry::ArcGetOrigo finds an arc's centre from its chord end points and its signed
 * turning angle. It also checks that Contour2D and Polygon2D count arc edges in signed area, hole
 * subtraction and the bounding box. In arcAngles, each entry belongs to the edge that starts at
 * the vertex with the same index, and zero means a straight edge. Each centre case checks the
 * answer twice: once against the expected centre, and again by turning the begin point about that
 * centre by the angle, which must land on the end point.
 */
#include "Geometry/Arc2D.h"
#include "Geometry/Polygon2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// One table row: the chord's begin and end points, the signed angle from begin to end, and the
// expected centre.
struct OrigoCase {
    const char* name;
    API_Coord beg;
    API_Coord end;
    double angle;
    API_Coord centre;
};

TEST(ArcGetOrigo, CentreLiesLeftForPositiveAndRightForNegativeAngles) {
    // The expected centre sits (half chord) / tan(angle / 2) to the left of the chord's midpoint.
    // For the first row the midpoint is (1, 0), the half chord is 1 and tan(π/4) = 1, so the
    // centre is (1, 1). At 3π/2, tan(3π/4) = −1 moves the centre to the right, to (1, −1). At ±π
    // the offset is zero, so the centre is the midpoint itself.
    const OrigoCase cases[] = {
        {"quarter turn left", {0, 0}, {2, 0}, Pi / 2, {1, 1}},
        {"quarter turn right", {0, 0}, {2, 0}, -Pi / 2, {1, -1}},
        {"half circle left", {0, 0}, {2, 0}, Pi, {1, 0}},
        {"half circle right", {0, 0}, {2, 0}, -Pi, {1, 0}},
        {"three quarters left", {0, 0}, {2, 0}, 3 * Pi / 2, {1, -1}},
        {"three quarters right", {0, 0}, {2, 0}, -3 * Pi / 2, {1, 1}},
        {"slanted chord", {1, 1}, {1, 3}, Pi / 2, {0, 2}},
    };
    for (const OrigoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to a value no case expects, so a call that leaves the output unwritten fails the
        // checks.
        API_Coord centre{-9, -9};
        ASSERT_TRUE(Geometry::ArcGetOrigo(&c.beg, &c.end, c.angle, &centre));
        EXPECT_NEAR(centre.x, c.centre.x, 1e-12);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-12);
        // Turning the begin point about the centre by the angle reaches the end.
        const double dx = c.beg.x - centre.x, dy = c.beg.y - centre.y;
        // The standard rotation about the centre. A centre on the wrong side of the chord still
        // lies at the right distance from both ends, so this check depends on the sign of the
        // angle as well.
        EXPECT_NEAR(centre.x + dx * std::cos(c.angle) - dy * std::sin(c.angle), c.end.x, 1e-12);
        EXPECT_NEAR(centre.y + dx * std::sin(c.angle) + dy * std::cos(c.angle), c.end.y, 1e-12);
    }
}

TEST(ArcGetOrigo, AStraightEdgeHasNoCentre) {
    const API_Coord beg{0, 0}, end{2, 0};
    API_Coord centre{5, 5};
    // A zero angle means a straight edge: the call answers false and writes (0, 0) into the
    // output. NaN is refused as well.
    EXPECT_FALSE(Geometry::ArcGetOrigo(&beg, &end, 0.0, &centre));
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_FALSE(Geometry::ArcGetOrigo(&beg, &end, std::nan(""), &centre));
}

// A unit circle about the origin from two half arcs.
Geometry::Contour2D Circle(double sign) {
    Geometry::Contour2D circle;
    circle.vertices = {{1, 0}, {-1, 0}};
    // Both half arcs span π, first from (1, 0) to (−1, 0) and then back. A positive sign runs
    // counter-clockwise and gives area +π; a negative sign runs clockwise and gives −π.
    circle.arcAngles = {sign * Pi, sign * Pi};
    return circle;
}

TEST(Polygon2D, AreaCountsArcsAndHoles) {
    Geometry::Contour2D square;
    square.vertices = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Geometry::Contour2D clockwiseSquare;
    clockwiseSquare.vertices = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    Geometry::Contour2D hole;
    hole.vertices = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};

    // The sign of SignedArea follows the direction of travel: counter-clockwise is positive and
    // clockwise is negative.
    EXPECT_DOUBLE_EQ(square.SignedArea(), 16.0);
    EXPECT_DOUBLE_EQ(clockwiseSquare.SignedArea(), -16.0);
    EXPECT_NEAR(Circle(1).SignedArea(), Pi, 1e-12);
    EXPECT_NEAR(Circle(-1).SignedArea(), -Pi, 1e-12);

    // The outline is clockwise (−16) and the hole is 1 × 1 (−1). CalcArea still answers 16 − 1 =
    // 15, so it uses sizes, not the raw signed sum.
    EXPECT_DOUBLE_EQ(Geometry::Polygon2D(clockwiseSquare, {hole}).CalcArea(), 15.0);
    EXPECT_NEAR(Geometry::Polygon2D(square, {Circle(-1)}).CalcArea(), 16.0 - Pi, 1e-12);
    // A polygon built from flags alone has no contour, so its area is exactly zero.
    EXPECT_EQ(Geometry::Polygon2D(0x1f).CalcArea(), 0.0);

    // A square whose top edge bulges out by a half circle.
    Geometry::Contour2D arched = square;
    // Edge 2 runs from (4, 4) to (0, 4). A positive π puts the centre at the midpoint (2, 4) and
    // turns through (2, 6), so the bulge adds half a disc of radius 2: π·2²/2 = 2π.
    arched.arcAngles = {0, 0, Pi, 0};
    EXPECT_NEAR(arched.SignedArea(), 16.0 + 2 * Pi, 1e-12);
}

TEST(Polygon2D, BoundBoxHoldsTheArcs) {
    // Both vertices lie on y = 0, so a box built from the vertices alone would be flat. The y
    // range of −1..1 can come only from the arcs.
    const Geometry::Box2DData box = Geometry::Polygon2D(Circle(1), {}).GetBoundBox();
    EXPECT_NEAR(box.xMin, -1, 1e-12);
    EXPECT_NEAR(box.xMax, 1, 1e-12);
    EXPECT_NEAR(box.yMin, -1, 1e-12);
    EXPECT_NEAR(box.yMax, 1, 1e-12);

    // The lower half only: along the diameter, then clockwise back through (0, -1).
    Geometry::Contour2D half;
    half.vertices = {{-1, 0}, {1, 0}};
    // Edge 1 turns clockwise (−π) from (1, 0) about the origin and passes (0, −1), so the box
    // reaches down to −1 and no higher than 0.
    half.arcAngles = {0, -Pi};
    const Geometry::Box2DData lower = Geometry::Polygon2D(half, {}).GetBoundBox();
    EXPECT_NEAR(lower.yMin, -1, 1e-12);
    EXPECT_NEAR(lower.yMax, 0, 1e-12);

    // A default polygon has nothing to bound, so its box is the empty box.
    EXPECT_TRUE(Geometry::IsEmptyBox(Geometry::Polygon2D().GetBoundBox()));
}

} // namespace
