// Curved wall requests end to end: walls drawn either way round, mitred
// ends, openings; the fast intersection and the general Boolean must agree.
#include "AnswerReader.h"
#include "CurvedWallBand.h"
#include "WallRequest.h"
#include "src/PlanarIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quolix {
namespace {

using quolix_test::AnswerPolygon;
using quolix_test::CurvedWall;
using quolix_test::Degrees;
using quolix_test::Loop3;
using quolix_test::Plane;

struct Answer {
    std::vector<AnswerPolygon> polygons;
    double area = 0;
};

Answer LayerOf(const CurvedWall& w, bool fastPath = true) {
    sgkernel::SetPlanarIntersectionEnabled(fastPath);
    std::string text;
    BuildWallPolygons(quolix_test::WallRequest(w), text);
    sgkernel::SetPlanarIntersectionEnabled(true);
    Answer a;
    if (!text.empty())
        a.polygons = quolix_test::ReadAnswer(text);
    for (const AnswerPolygon& p : a.polygons)
        a.area += quolix_test::PolygonArea(p, Plane::XZ);
    return a;
}

// The outer loop's corners (x, z), moved to start at x = 0 and, when
// mirrored, with x turned round.
std::vector<std::pair<double, double>> Corners(const AnswerPolygon& p, bool mirrored) {
    const Loop3& loop = p.loops[static_cast<size_t>(p.outerIndex)];
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        out.emplace_back(mirrored ? -loop[i].x : loop[i].x, loop[i].z);
    double x0 = 1e300;
    for (const auto& c : out)
        x0 = std::min(x0, c.first);
    for (auto& c : out)
        c.first -= x0;
    return out;
}

bool SameCorners(const std::vector<std::pair<double, double>>& a,
                 std::vector<std::pair<double, double>> b) {
    if (a.size() != b.size())
        return false;
    for (const auto& p : a) {
        auto match = std::find_if(b.begin(), b.end(), [&](const auto& q) {
            return std::hypot(p.first - q.first, p.second - q.second) < 1e-6;
        });
        if (match == b.end())
            return false;
        b.erase(match);
    }
    return true;
}

TEST(CurvedWallRequestTest, ClockwiseWallCoversTheSameWall) {
    const struct {
        int facets;
        double radius;
    } cases[] = {{36, 5.0}, {6, 5.0}, {12, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facets);
        CurvedWall ccw;
        ccw.facets = c.facets;
        ccw.radius = c.radius;
        CurvedWall cw = ccw;
        std::swap(cw.startAngle, cw.endAngle);
        const Answer a = LayerOf(ccw), b = LayerOf(cw);
        ASSERT_EQ(1u, a.polygons.size());
        ASSERT_EQ(1u, b.polygons.size());
        EXPECT_NEAR(a.area, b.area, 1e-9 * a.area);
        const auto corners = Corners(a.polygons[0], false);
        EXPECT_TRUE(SameCorners(corners, Corners(b.polygons[0], false)) ||
                    SameCorners(corners, Corners(b.polygons[0], true)));
    }
}

// The layer's face at radius rho covers the wall from where the mitred
// start face crosses it: that far past the start.
double MitreOverhang(const CurvedWall& w, double rho) {
    return (rho - (w.radius - w.thickness)) * std::tan(w.startMitre) / rho;
}

TEST(CurvedWallRequestTest, MitredStartIsCoveredFromTheWallsOwnEnd) {
    const struct {
        int facets;
        double mitre;
        bool clockwise;
    } cases[] = {
        {6, Degrees(6), false},  // the mitred corner still on the radius
        {6, Degrees(20), false}, // off the radius: the first rim point is 15 degrees in
        {6, Degrees(20), true},
        {36, Degrees(20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.facets << " facets, mitre " << c.mitre << ", clockwise " << c.clockwise);
        CurvedWall plain;
        plain.facets = c.facets;
        if (c.clockwise)
            std::swap(plain.startAngle, plain.endAngle);
        CurvedWall mitred = plain;
        mitred.startMitre = c.mitre;
        const Answer a = LayerOf(plain), b = LayerOf(mitred);
        ASSERT_EQ(1u, a.polygons.size());
        ASSERT_EQ(1u, b.polygons.size());
        const double sweep = Degrees(90);
        const double expected = a.area * (sweep + MitreOverhang(mitred, 4.95)) / sweep;
        EXPECT_NEAR(expected, b.area, expected * 2e-3);
    }
}

// The fast intersection and the general Boolean give the same polygons.
void ExpectBothPathsAgree(const CurvedWall& w, size_t polygons, double area) {
    const Answer fast = LayerOf(w, true), general = LayerOf(w, false);
    ASSERT_EQ(polygons, fast.polygons.size());
    ASSERT_EQ(polygons, general.polygons.size());
    EXPECT_NEAR(area, fast.area, area * 2e-3);
    EXPECT_NEAR(fast.area, general.area, 1e-6);
}

TEST(CurvedWallRequestTest, OpeningsAddNoFlaps) {
    const struct {
        double radius;
        int facets;
        quolix_test::ArcOpening opening;
    } cases[] = {
        {5.0, 12, {4, 6, 1.0, 2.2}}, // a window over two facets
        {2.0, 12, {5, 7, 0.9, 2.1}},
        {5.0, 36, {10, 16, 1.0, 2.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        CurvedWall plain;
        plain.radius = c.radius;
        plain.facets = c.facets;
        const Answer whole = LayerOf(plain);
        ASSERT_EQ(1u, whole.polygons.size());
        CurvedWall w = plain;
        w.openings = {c.opening};
        // The window's share of the layer face: its facets' part of the
        // wall times its height.
        const double share = double(c.opening.i1 - c.opening.i0) / c.facets;
        const double width = whole.area / plain.height;
        const double window = width * share * (c.opening.z1 - c.opening.z0);
        ExpectBothPathsAgree(w, 1, whole.area - window);
        const Answer fast = LayerOf(w);
        EXPECT_EQ(2u, fast.polygons[0].loops.size());
    }
}

TEST(CurvedWallRequestTest, InwardMitreAddsNoFlap) {
    CurvedWall w;
    w.facets = 6;
    w.startMitre = Degrees(20); // the start face turned 110 degrees from radial
    CurvedWall unmitred = w;
    unmitred.startMitre = 0;
    const Answer plain = LayerOf(unmitred);
    ASSERT_EQ(1u, plain.polygons.size());
    const double sweep = Degrees(90);
    ExpectBothPathsAgree(w, 1, plain.area * (sweep + MitreOverhang(w, 4.95)) / sweep);
}

TEST(CurvedWallRequestTest, NearlyFullRingsGetNoBand) {
    // A ring that reaches round onto itself is no band; such a wall
    // declines at once instead of burdening the Boolean.
    for (double degrees : {357.0, 359.9}) {
        SCOPED_TRACE(degrees);
        CurvedWall w;
        w.endAngle = Degrees(degrees);
        w.facets = 360;
        const picojson::value request(quolix_test::WallRequestObject(w));
        WallLayer layer;
        layer.startDepth = 0.05;
        layer.endDepth = 0.25;
        std::vector<SG_POINT> vertices;
        for (const picojson::value& v : request.get("vertices").get<picojson::array>())
            vertices.push_back({v.get("x").get<double>(), v.get("y").get<double>(), 0});
        EXPECT_EQ(nullptr, BuildCurvedBand(request, layer, vertices));
    }
}

} // namespace
} // namespace quolix
