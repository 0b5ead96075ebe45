// The ring band of curved walls: radius, rim points, step, arc and ring.
#include "CurvedWallBand.h"
#include "RequestWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quolix {
namespace {

using quolix_test::Degrees;

// Builds a number array in the form the polygon2d key carries.
picojson::array Numbers(std::initializer_list<double> values) {
    picojson::array a;
    for (double v : values)
        a.push_back(picojson::value(v));
    return a;
}

// A point on the circle of the given radius about the origin, at z 0.
SG_POINT AtAngle(double degrees, double radius = 5.0) {
    return {radius * std::cos(Degrees(degrees)), radius * std::sin(Degrees(degrees)), 0.0};
}

// Degrees in (-180, 180], the range of atan2.
double AngleOf(const SG_POINT& p) {
    return std::atan2(p.y, p.x) * 180.0 / quolix_test::kPi;
}

TEST(CurvedWallBandTest, OuterRadiusWalksTheRecords) {
    // lowest() marks that no arc radius was found. The lists below end before a full arc record or
    // hold no arc record at all.
    EXPECT_DOUBLE_EQ(5.0, OuterRadius(Numbers({0, 1, 2, 1, 3, 4, 0, 0, 5.0, 0.5, 0, 6, 7})));
    // Code 2 is a record of one number, so the 1 after it starts an arc record.
    EXPECT_DOUBLE_EQ(4.0, OuterRadius(Numbers({2, 1, 0, 0, 0, 0, 4.0, 0, 0, 0, 0})));
    EXPECT_DOUBLE_EQ(6.5, OuterRadius(Numbers({1, 0, 0, 0, 0, 6.5, 1, 1, 0, 0, 0, 0, 3.0, 1})));
    EXPECT_EQ(std::numeric_limits<double>::lowest(), OuterRadius(Numbers({0, 1, 2})));
    EXPECT_EQ(std::numeric_limits<double>::lowest(), OuterRadius(Numbers({1, 2, 3})));
    EXPECT_EQ(std::numeric_limits<double>::lowest(), OuterRadius(Numbers({1e30, 7})));
}

TEST(CurvedWallBandTest, RimPointsLieWithinOneCentimetre) {
    const SG_POINT centre{1, 1, 0};
    // Rim points lie within 0.01 of radius 5 from the centre and are returned relative to it at z
    // 0. The point at 6.008 is 5.008 away and is kept as x 5.008; the point at 6.011 is 5.011 away
    // and is dropped; the point at -3.995 is 4.995 away and is kept.
    const std::vector<SG_POINT> vertices{{6.008, 1, 2}, {6.011, 1, 0}, {1, 6, 0}, {1, -3.995, 3}};
    const std::vector<SG_POINT> rim = RimPoints(vertices, centre, 5.0);
    ASSERT_EQ(3u, rim.size());
    EXPECT_DOUBLE_EQ(5.008, rim[0].x);
    EXPECT_DOUBLE_EQ(0.0, rim[0].z);
    EXPECT_DOUBLE_EQ(5.0, rim[1].y);
    // A lowest() radius, which OuterRadius gives when there is no arc, yields no rim.
    EXPECT_TRUE(RimPoints(vertices, centre, std::numeric_limits<double>::lowest()).empty());
}

TEST(CurvedWallBandTest, DominantStepPrefersTheRepeatedStep) {
    // In these cases the steps between sorted angles fall into buckets. The bucket holding the
    // most steps wins, and among single steps the largest wins, as in 5, 6, 3 giving 6. The points
    // come in pairs at each angle, so the zero steps between duplicates do not count. A single
    // step, or none, gives 0.
    const struct {
        std::vector<double> angles;
        double step;
    } cases[] = {
        {{0, 5, 10, 15, 22, 25}, 5},
        {{0, 5, 11, 14}, 6},
        {{0, 5.04, 10.04, 15.04, 22, 25}, 5.04}, // 5.00 joins the bucket that 5.04 opened
        {{0, 5.00, 10.04, 14}, 5.04},            // one bucket of two: the largest step
        {{0, 2.5, 5, 7.5, 10}, 2.5},
        {{0, 5}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::vector<SG_POINT> points;
        for (double a : c.angles) {
            points.push_back(AtAngle(a));
            points.push_back(AtAngle(a)); // top and bottom corner
        }
        EXPECT_NEAR(Degrees(c.step), DominantAngularStep(points, 0, Degrees(25)), 1e-9);
    }
}

TEST(CurvedWallBandTest, RimPointsAreOrderedFromTheStartAngle) {
    // Wall from 350 to 20 degrees; a point a hair below the start counts as the start.
    std::vector<SG_POINT> points{AtAngle(10), AtAngle(-10.001), AtAngle(20),
                                 AtAngle(0),  AtAngle(-5),      AtAngle(10)};
    SortRimPoints(points, Degrees(350), Degrees(20));
    // The second point at 10 degrees is dropped, which leaves five.
    ASSERT_EQ(5u, points.size());
    const double expected[] = {-10.001, -5, 0, 10, 20};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(expected[i], AngleOf(points[i]), 1e-9);
    // PolarAngle gives angles in [0, 2π), so -0.5 degrees comes back as 359.5.
    EXPECT_NEAR(Degrees(359.5), PolarAngle({0, 0, 0}, AtAngle(-0.5)), 1e-12);
}

TEST(CurvedWallBandTest, ArcPointsOverlapTheRimByTwoDegrees) {
    std::vector<SG_POINT> arc;
    // A 30-degree arc at step 5: the two ends, inner points every 5 degrees centred in the span
    // from 12.5 to 37.5, and 2-degree overlaps beyond each end, which makes 10 points.
    ASSERT_EQ(10, ArcPoints(AtAngle(10), AtAngle(40), 5.0, Degrees(5), arc));
    const double expected[] = {8, 10, 12.5, 17.5, 22.5, 27.5, 32.5, 37.5, 40, 42};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(expected[i], AngleOf(arc[i]), 1e-9);
        EXPECT_NEAR(5.0, std::hypot(arc[i].x, arc[i].y), 1e-12);
    }
}

TEST(CurvedWallBandTest, ArcPointsEndForEveryStep) {
    std::vector<SG_POINT> arc;
    // Too few rim points give step 0: no arc where inner points are needed.
    EXPECT_EQ(0, ArcPoints(AtAngle(0), AtAngle(90), 5.0, 0.0, arc));
    EXPECT_TRUE(arc.empty());
    // Tiny, negative and NaN steps are refused in the same way, with no points.
    EXPECT_EQ(0, ArcPoints(AtAngle(0), AtAngle(90), 5.0, 1e-12, arc));
    EXPECT_EQ(0, ArcPoints(AtAngle(0), AtAngle(90), 5.0, -1.0, arc));
    EXPECT_EQ(0, ArcPoints(AtAngle(0), AtAngle(90), 5.0, std::nan(""), arc));
    // A sweep within half a degree needs no inner point.
    EXPECT_EQ(4, ArcPoints(AtAngle(0), AtAngle(0.3), 5.0, 0.0, arc));
    // A step that fits the cap is walked.
    EXPECT_EQ(4 + 3580, ArcPoints(AtAngle(0), AtAngle(90), 5.0, Degrees(0.025), arc));
}

TEST(CurvedWallBandTest, RingSidesArePulledInByTheDepths) {
    std::vector<SG_POINT> arc;
    ArcPoints(AtAngle(0), AtAngle(20), 5.0, Degrees(5), arc);
    const SG_POINT centre{2, 3, 0};
    // Depths 0.05 and 0.25 pull the outer side in to 4.95 and the inner side to 4.75 about the
    // centre. The ring holds the outer side first and then the inner side, twice as many points as
    // the arc.
    const std::vector<SG_POINT> ring = RingPolygon(arc, centre, 0.05, 0.25);
    ASSERT_EQ(2 * arc.size(), ring.size());
    for (size_t i = 0; i < arc.size(); ++i) {
        EXPECT_NEAR(4.95, std::hypot(ring[i].x - 2, ring[i].y - 3), 1e-12);
        EXPECT_NEAR(4.75, std::hypot(ring[arc.size() + i].x - 2, ring[arc.size() + i].y - 3),
                    1e-12);
    }
    // The inner side runs back.
    EXPECT_NEAR(ring[arc.size() - 1].x - 2, ring[arc.size()].x - 2 + 0.2 * std::cos(Degrees(22)),
                1e-12);
}

// Wraps the test's curved-wall request object as the value BuildCurvedBand reads.
picojson::value Curved(const quolix_test::CurvedWall& w) {
    return picojson::value(quolix_test::WallRequestObject(w));
}

TEST(CurvedWallBandTest, BandIsARingAroundTheFacets) {
    quolix_test::CurvedWall w;
    const picojson::value request = Curved(w);
    WallLayer layer;
    layer.startDepth = 0.05;
    layer.endDepth = 0.25;
    std::vector<SG_POINT> vertices;
    // The wall's vertices are flattened to z 0 and passed as the rim candidates.
    for (const picojson::value& v : request.get("vertices").get<picojson::array>())
        vertices.push_back({v.get("x").get<double>(), v.get("y").get<double>(), 0});
    const KernelPtr<sgC3DObject> band = BuildCurvedBand(request, layer, vertices);
    ASSERT_NE(nullptr, band);
    // About 94 degrees of the ring 4.75 .. 4.95, 5 high.
    const double area = Degrees(94) / 2 * (4.95 * 4.95 - 4.75 * 4.75);
    // The band volume must lie within 1 percent of the annular sector times the height.
    EXPECT_NEAR(area * 5.0, band->Volume(), area * 5.0 * 0.01);
}

TEST(CurvedWallBandTest, WallsWithoutUsableRimGetNoBand) {
    WallLayer layer;
    layer.startDepth = 0.05;
    layer.endDepth = 0.25;
    quolix_test::CurvedWall w;
    picojson::object o = quolix_test::WallRequestObject(w);
    std::vector<SG_POINT> vertices;
    for (const picojson::value& v : o["vertices"].get<picojson::array>())
        vertices.push_back({v.get("x").get<double>(), v.get("y").get<double>(), 0});

    // No arc record: no radius.
    picojson::object noArc = o;
    noArc["polygon2d"] = picojson::value(Numbers({0, 5, 0, 0, 0, 5}));
    EXPECT_EQ(nullptr, BuildCurvedBand(picojson::value(noArc), layer, vertices));
    // A single rim point, and two rim points (no step for 90 degrees).
    const std::vector<SG_POINT> one{{5, 0, 0}};
    EXPECT_EQ(nullptr, BuildCurvedBand(picojson::value(o), layer, one));
    const std::vector<SG_POINT> two{{5, 0, 0}, {0, 5, 0}};
    EXPECT_EQ(nullptr, BuildCurvedBand(picojson::value(o), layer, two));
}

} // namespace
} // namespace quolix
