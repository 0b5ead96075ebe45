// The wall layer readers: depth, curve radius, placement point and the side
// direction, on written requests and on the stand-in host's walls.
#include "WallFixture.h"

#include "generation/WallLayer.h"
#include "host/HostCalls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A request of the given skins and plan polygon (no body is read by the readers).
WallRequest Request(const std::vector<WallSkin>& skins, std::vector<double> plan = {}) {
    // One body keeps the request describable; the last test in this file shows that a snapshot
    // with two bodies is not described.
    WallSnapshot s;
    s.bodyCount = 1;
    s.wall.slantAlpha = s.wall.slantBeta = Pi / 2;
    s.wall.angle = 0.5; // gives "origo"
    s.composites = skins;
    s.polygon2d = std::move(plan);
    return MakeWallRequest(s);
}

const std::vector<WallSkin> kSandwich = {{0.02, 0}, {0.2, 1}, {0.1, 0}};

struct DepthCase {
    const char* name;
    std::vector<WallSkin> skins;
    double angle;
    bool flipped;
    bool same;
    // The expected depth, or -1.0 when there is no core to place the layer in.
    double depth;
};

TEST(WallLayer, DepthOverSkinsFlipAndCurves) {
    // x is how far the layer lies inside the core, measured from the face where the walk starts.
    const double x = 0.05;
    // Example: for the straight sandwich read from the same side, the walk crosses the 0.02 skin
    // and then goes x into the core, so the depth is 0.07. From the flipped side it stops x short
    // of the core's far face, at 0.22 - 0.05 = 0.17. Curving left from the right face, the walk
    // starts at the 0.1 skin, giving 0.15. With two cores the layer lies x into the first one.
    const DepthCase cases[] = {
        {"basic, flag differs from flip", {{0.3, 1}}, 0, false, true, 0.05},
        {"basic, flag equals flip", {{0.3, 1}}, 0, false, false, 0.25},
        {"basic flipped, flag equals flip", {{0.3, 1}}, 0, true, true, 0.25},
        {"sandwich", kSandwich, 0, false, true, 0.02 + x},
        {"sandwich, other side", kSandwich, 0, true, true, 0.22 - x},
        {"curved left, right face", kSandwich, 0.8, false, false, 0.1 + x},
        {"curved left, left face", kSandwich, 0.8, false, true, 0.3 - x},
        {"curved left flipped", kSandwich, 0.8, true, false, 0.02 + x},
        // Turning right, the larger radius is the left face: the walk starts there.
        {"curved right, right face", kSandwich, -0.8, false, false, 0.22 - x},
        {"curved right, left face", kSandwich, -0.8, false, true, 0.02 + x},
        {"two cores, straight", {{0.1, 1}, {0.2, 1}}, 0, false, true, x},
        {"two cores, curved", {{0.1, 1}, {0.2, 1}}, 0.8, false, false, x},
        {"no core", {{0.3, 0}}, 0, false, true, -1.0},
        {"no skins", {}, 0.8, false, true, -1.0},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh wall per case, with only the curve angle and flip set, so the depth depends on
        // nothing else.
        API_WallType w{};
        w.angle = c.angle;
        w.flipped = c.flipped;
        EXPECT_NEAR(WallLayerDepthOf(Request(c.skins), c.same, w, x), c.depth, 1e-12);
    }
}

TEST(WallLayer, CurveRadiusIsTheOuterRadiusLessTheDepth) {
    // The expected radius takes 5 as the outer radius of this plan; the loops check that for each
    // sign of curve, flip and side the radius reader and the depth reader agree.
    const std::vector<double> plan = {1, 0, 0, 0, 5,   5,   0.8, 0, 1, 1,
                                      1, 0, 0, 0, 4.7, 0.8, 0,   2, 2};
    const double x = 0.05;
    for (const double angle : {0.8, -0.8})
        for (const bool flipped : {false, true})
            for (const bool same : {false, true}) {
                SCOPED_TRACE(testing::Message() << angle << flipped << same);
                API_WallType w{};
                w.angle = angle;
                w.flipped = flipped;
                const WallRequest doc = Request(kSandwich, plan);
                EXPECT_NEAR(WallCurveRadiusOf(doc, same, x, w),
                            5 - WallLayerDepthOf(doc, same, w, x), 1e-12);
            }
    API_WallType w{};
    w.angle = 0.8;
    // A plan too short to read gives NaN instead of a radius.
    EXPECT_TRUE(std::isnan(WallCurveRadiusOf(Request(kSandwich, {0, 1, 1}), true, x, w)));
}

struct OriginCase {
    const char* name;
    int32_t loc;
    bool flipped;
    bool same;
    double slant;
    // A signed offset along R, the unit vector to the right of the wall, taken from the end point
    // when same is false and from the begin point when it is true.
    double u; // along R from E (same false) or B (same true)
};

TEST(WallLayer, StraightOriginOverReferenceLinesFlipAndSlant) {
    // K is the core thickness of kSandwich.
    const double x = 0.03, K = 0.2;
    const double s = std::sin(1.3);
    // Example: location 3 read from the end gives u = K - x = 0.17, so the origin is (1.17, 5). A
    // slant of 1.3 stretches each offset by 1/sin(1.3). Flipping mirrors the sign, location 4
    // centres on the core (K/2 - x either way), and only location 1 brings in offsetFromOutside
    // (0.02 - 0.07 + x).
    const OriginCase cases[] = {
        {"location 3", 3, false, false, Pi / 2, K - x},
        {"location 3, begin", 3, false, true, Pi / 2, x},
        {"location 3 flipped", 3, true, false, Pi / 2, -x},
        {"location 3 flipped, begin", 3, true, true, Pi / 2, -(K - x)},
        {"location 0 slanted", 0, false, false, 1.3, (0.02 + 0.2 - 0.03) / s},
        {"location 5 flipped", 5, true, false, Pi / 2, K - x},
        {"location 5 flipped slanted", 5, true, false, 1.3, (K - x) / s},
        {"location 3 slanted, begin", 3, false, true, 1.3, x / s},
        {"location 3 slanted", 3, false, false, 1.3, (K - x) / s},
        {"location 4", 4, false, false, Pi / 2, K / 2 - x},
        {"location 4 flipped", 4, true, false, Pi / 2, K / 2 - x},
        {"location 2", 2, false, false, Pi / 2, -0.1 - x},
        {"location 1", 1, false, true, Pi / 2, 0.02 - 0.07 + x},
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        API_WallType w{};
        w.begC = {1, 1};
        w.endC = {1, 5}; // R points along +x
        w.referenceLineLocation = c.loc;
        w.flipped = c.flipped;
        w.slantAlpha = c.slant;
        w.offsetFromOutside = 0.07;
        // Starting at -1 makes the check below prove that the reader wrote the core thickness.
        double core = -1;
        const API_Coord p = WallLayerOriginOf(Request(kSandwich), c.same, w, x, &core);
        EXPECT_NEAR(p.x, 1 + c.u, 1e-12);
        // The along-wall coordinate is the begin point's y for the same side and the end point's y
        // otherwise, with no shift along the wall.
        EXPECT_NEAR(p.y, c.same ? 1 : 5, 1e-12);
        EXPECT_EQ(core, K);
    }
}

TEST(WallLayer, OriginRefusesWhatItCannotRead) {
    API_WallType w{};
    w.begC = {0, 0};
    w.endC = {2, 0};
    w.slantAlpha = Pi / 2;
    // Reference line locations outside 0..5 give a NaN origin, and a null core pointer is
    // accepted.
    for (const int32_t loc : {-1, 6}) {
        w.referenceLineLocation = loc;
        EXPECT_TRUE(std::isnan(WallLayerOriginOf(Request(kSandwich), false, w, 0.03, nullptr).x));
    }
    w.referenceLineLocation = 3;
    // When there is no core, the reader falls back to the begin point.
    const API_Coord begin = WallLayerOriginOf(Request({{0.3, 0}}), false, w, 0.03, nullptr);
    EXPECT_EQ(begin.x, 0); // no core: the begin point
    w.angle = 0.5;
    // With this plan the origin can still be read from the end side but not from the begin side.
    const std::vector<double> shortRun = {1, 0, 0, 0, 0, 1, 0.5, 0, 1, 1, 1, 0, 0};
    EXPECT_FALSE(
        std::isnan(WallLayerOriginOf(Request(kSandwich, shortRun), false, w, 0.03, nullptr).x));
    EXPECT_TRUE(
        std::isnan(WallLayerOriginOf(Request(kSandwich, shortRun), true, w, 0.03, nullptr).x));
    // A wall that cannot be described has no request to read a layer from.
    WallRequest twoBodies = Request(kSandwich);
    // The same request with two bodies is no longer described.
    twoBodies.snapshot.bodyCount = 2;
    EXPECT_FALSE(IsDescribed(twoBodies));
}

TEST(WallLayer, SideRunsAlongTheWallModuloAFullTurn) {
    // Directions count as the same when they differ by a full turn, so Pi and just above -Pi both
    // describe a wall along -x.
    EXPECT_TRUE(RunsAlongWall(Pi, -Pi + 1e-4)); // a wall along -x
    EXPECT_TRUE(RunsAlongWall(-Pi + 1e-4, Pi));
    // The tolerance lies between 0.0019 and 0.0021 radians.
    EXPECT_TRUE(RunsAlongWall(0.5, 0.5 + 0.0019));
    EXPECT_FALSE(RunsAlongWall(0.5, 0.5 + 0.0021));
    EXPECT_FALSE(RunsAlongWall(Pi, 0));
    // Opposite directions do not run along each other.
    EXPECT_FALSE(RunsAlongWall(Pi / 2, -Pi / 2));
}

// --- On the stand-in host's walls ---

// The core's faces across the wall from the host's own record: the outside
// face lies offsetFromOutside left of the reference line.
TEST_F(WallTest, OriginLiesCoverInsideTheCoreFaceForEveryReferenceLine) {
    const double x = 0.03;
    // Walks every reference line location 0..5, both flips and both sides on one host wall.
    for (int32_t loc = 0; loc <= 5; ++loc)
        for (const bool flipped : {false, true})
            for (const bool same : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "location " << loc << " flipped " << flipped << " same " << same);
                WallSpec spec;
                // The wall from (2,1) to (-2,4) is 5 long, and R below is (0.6, 0.8), its
                // right-hand normal.
                spec.begin = {2, 1};
                spec.end = {-2, 4};
                spec.refLine = loc;
                spec.refLineOffset = 0.1;
                spec.flipped = flipped;
                HostElementRecord r = Record(AddWall(spec));
                // f is taken from the host's record and not from spec.refLineOffset, and the
                // expected core faces are built from it. The outside face lies at u = -f, the core
                // starts after the 0.02 skin, and it ends 0.2 later.
                const double f = r.wall.offsetFromOutside;
                double u1 = -f + 0.02, u2 = u1 + 0.2;
                // Flipping mirrors the core across the reference line: the faces change sign and
                // swap places, so u1 stays the smaller one.
                if (flipped) {
                    const double t = u1;
                    u1 = -u2;
                    u2 = -t;
                }
                double core = 0;
                const API_Coord p = GetWallLayerOrigin(same, r, x, &core);
                const API_Coord from = same ? spec.begin : spec.end;
                const double len = 5.0;
                const API_Coord R{(spec.end.y - spec.begin.y) / len,
                                  -(spec.end.x - spec.begin.x) / len};
                // Read from the begin side, the layer lies x inside the near core face; read from
                // the end side, it lies x inside the far face.
                const double u = same ? u1 + x : u2 - x;
                EXPECT_NEAR(p.x, from.x + u * R.x, 1e-9);
                EXPECT_NEAR(p.y, from.y + u * R.y, 1e-9);
                EXPECT_DOUBLE_EQ(core, 0.2);
            }
}

TEST_F(WallTest, CurvedReadersAgreeWithTheArc) {
    // A chord from (0,0) to (4,0) turned by plus or minus a right angle has its centre at (2, 2)
    // or (2, -2), so the reference line's radius is 2.83.
    for (const double angle : {Pi / 2, -Pi / 2}) {
        SCOPED_TRACE(angle);
        WallSpec spec;
        spec.begin = {0, 0};
        spec.end = {4, 0};
        spec.arcAngle = angle;
        const API_Guid g = AddWall(spec);
        const HostElementRecord r = Record(g);
        EXPECT_EQ(GetWallCurveAngle(g), angle);
        const double centreY = angle > 0 ? 2 : -2; // left of the chord when positive
        const double refRadius = std::hypot(2.0, centreY);
        for (const bool same : {false, true}) {
            const double depth = GetWallLayerDepth(same, r, 0.03);
            const double radius = GetWallCurveRadius(g, same, 0.03, false);
            // Radii of the two faces: u runs to the right of the reference
            // line, away from a centre on the left.
            const double sign = angle > 0 ? 1 : -1;
            // Example with a positive angle: the face to the right lies farther from the centre,
            // at refRadius + (0.32 - f), and the left face at refRadius - f. A negative angle
            // swaps the signs, and the larger of the two radii is the outer face.
            const double outer = refRadius + sign * (r.wall.thickness - r.wall.offsetFromOutside);
            const double inner = refRadius - sign * r.wall.offsetFromOutside;
            // The host reader, like the request reader, gives the radius as the outer face's
            // radius less the layer depth.
            EXPECT_NEAR(radius + depth, std::max(outer, inner), 1e-9);
            // The layer lies inside the core.
            EXPECT_GT(depth, 0.0);
            HostElementRecord copy = r;
            double core = 0;
            const API_Coord p = GetWallLayerOrigin(same, copy, 0.03, &core);
            const double fromCentre = std::hypot(p.x - 2, p.y - centreY);
            EXPECT_NEAR(core, 0.2, 1e-12);
            // The origin lies strictly between the two face circles, that is, inside the wall.
            EXPECT_GT(fromCentre, std::min(outer, inner));
            EXPECT_LT(fromCentre, std::max(outer, inner));
        }
    }
    // A straight wall has curve angle 0, and a slab, which is not a wall, gives -1.
    EXPECT_EQ(GetWallCurveAngle(AddWall({})), 0.0);
    EXPECT_EQ(GetWallCurveAngle(project().AddElement(API_SlabID)), -1.0);
}

TEST_F(WallTest, ReadersOfAWallThatCannotBeDescribedFailWithoutThrowing) {
    const API_Guid g = AddWall({});
    HostElementRecord r = Record(g);
    // The fault is injected again before each reader so that each one meets a failing call of its
    // own. Each reader answers with its failure value: -1 for depth and angle, NaN for origin and
    // radius.
    host().faults().Inject("GetElement3DInfo", 1, APIERR_GENERAL);
    EXPECT_EQ(GetWallLayerDepth(true, r, 0.03), -1.0);
    host().faults().Inject("GetElement3DInfo", 1, APIERR_GENERAL);
    EXPECT_TRUE(std::isnan(GetWallLayerOrigin(true, r, 0.03, nullptr).y));
    host().faults().Inject("GetElement3DInfo", 1, APIERR_GENERAL);
    EXPECT_TRUE(std::isnan(GetWallCurveRadius(g, true, 0.03, false)));
    host().faults().Inject("GetElement3DInfo", 1, APIERR_GENERAL);
    EXPECT_EQ(GetWallCurveAngle(g), -1.0);
}

} // namespace
