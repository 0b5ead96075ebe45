// Ear clipping of plane polygons with holes: every corner used, every
// triangle counter-clockwise with area, the face covered exactly once.
#include "src/EarClipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using sgkernel::ClipEars;
using sgkernel::Point2;
using sgkernel::Rings2;
using sgkernel::Triangle2;

namespace {

// Twice the signed area, as the cross product of b−a and c−a; it is positive only when a, b, c
// turn counter-clockwise, e.g. (0,0),(1,0),(0,1) gives 1·1 − 0·0 = 1.
double TwiceArea(const Point2& a, const Point2& b, const Point2& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// Shoelace sum over every edge j→i, with j starting at the last corner so the closing edge counts;
// clockwise rings come out negative.
double TwiceRingArea(const std::vector<Point2>& ring) {
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += ring[j].u * ring[i].v - ring[i].u * ring[j].v;
    return sum;
}

// Counter-clockwise by default, as outlines are given; clockwise order is for holes, so
// Rect(0,0,1,1,true) has twice area −2.
std::vector<Point2> Rect(double u0, double v0, double u1, double v1, bool clockwise = false) {
    if (clockwise)
        return {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// The outline of a ring sector: the outer arc counter-clockwise, the inner
// arc back.
std::vector<Point2> Sector(int facets, double sweep, double outer, double inner) {
    std::vector<Point2> ring;
    for (int i = 0; i <= facets; ++i) {
        // Each arc has facets + 1 corners, so the ring has 2·(facets + 1) corners, both ends of
        // the sweep included.
        const double a = sweep * i / facets;
        ring.push_back({outer * std::cos(a), outer * std::sin(a)});
    }
    for (int i = facets; i >= 0; --i) {
        const double a = sweep * i / facets;
        ring.push_back({inner * std::cos(a), inner * std::sin(a)});
    }
    return ring;
}

struct ClipCase {
    std::string name;
    Rings2 rings;
};

class EarClippingTest : public ::testing::TestWithParam<ClipCase> {};

// Corners of all rings are joined in ring order, so triangle indices point into this one list.
TEST_P(EarClippingTest, CoversTheFaceOnceWithItsOwnCorners) {
    const Rings2& rings = GetParam().rings;
    std::vector<Point2> points;
    double area = 0.0;
    for (const auto& ring : rings) {
        points.insert(points.end(), ring.begin(), ring.end());
        // Holes are clockwise, so their negative areas subtract and area ends as twice the area of
        // the face.
        area += TwiceRingArea(ring);
    }
    std::vector<Triangle2> triangles;
    ASSERT_TRUE(ClipEars(rings, triangles));
    // A face of n corners and h holes gives n + 2h − 2 triangles, with h = rings.size() − 1;
    // WallWithWindow has 8 corners and 1 hole, so 8.
    EXPECT_EQ(triangles.size(), points.size() + 2 * (rings.size() - 1) - 2);
    double covered = 0.0;
    std::set<int> used;
    for (const Triangle2& t : triangles) {
        const double a = TwiceArea(points[t[0]], points[t[1]], points[t[2]]);
        // Each triangle must keep the counter-clockwise turn and have area.
        EXPECT_GT(a, 0.0);
        covered += a;
        used.insert(t.begin(), t.end());
    }
    // Tolerance is relative to the face's area, so large and small cases are held to the same
    // precision.
    EXPECT_NEAR(covered, area, 1e-9 * area);
    // Every corner index appears in at least one triangle.
    EXPECT_EQ(used.size(), points.size());
}

const ClipCase kCases[] = {
    {"Triangle", {{{0, 0}, {1, 0}, {0, 1}}}},
    {"Square", {Rect(0, 0, 1, 1)}},
    // Corners on straight runs stay corners of some triangle.
    {"StraightRuns", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}}}},
    {"LShape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
    {"WallWithWindow", {Rect(0, 0, 5, 3), Rect(1.5, 1, 3, 2.2, true)}},
    {"WindowOnTheFoot",
     {{{0, 0}, {1, 0}, {2, 0}, {5, 0}, {5, 3}, {0, 3}}, Rect(1, 0.5, 2, 2, true)}},
    {"ManyWindows",
     {Rect(0, 0, 25, 3), Rect(0.1, 1, 0.4, 1.6, true), Rect(0.6, 1, 0.9, 1.6, true),
      Rect(1.1, 1, 1.4, 1.6, true), Rect(1.6, 0.2, 1.9, 2.6, true), Rect(10, 1, 24, 2, true)}},
    // Holes whose leftmost corners line up with each other and the outline.
    {"AlignedHoles", {Rect(0, 0, 10, 4), Rect(2, 1, 3, 2, true), Rect(2, 2.5, 3, 3.5, true)}},
    {"RingSector", {Sector(36, M_PI / 2, 5.0, 4.7)}},
    {"ThinRingSector", {Sector(200, M_PI / 2, 5.0, 4.95)}},
    {"NearlyFullRing", {Sector(90, 1.95 * M_PI, 12.0, 11.6)}},
};

INSTANTIATE_TEST_SUITE_P(Polygons, EarClippingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Refusals: no rings, an outline of two corners, three corners on one line, and a hole of two
// corners.
TEST(EarClipping, RefusesWhatItCannotClip) {
    std::vector<Triangle2> triangles;
    const Rings2 cases[] = {
        {},
        {{{0, 0}, {1, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}}}, // no area
        {Rect(0, 0, 4, 4), {{1, 1}, {2, 2}}},
    };
    for (const Rings2& rings : cases)
        EXPECT_FALSE(ClipEars(rings, triangles));
}

} // namespace
