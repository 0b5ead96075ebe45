// Layer values of a wall request and the straight band.
#include "RequestWriter.h"
#include "WallRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace quolix {
namespace {

using quolix_test::Degrees;

// Wraps the writer's object so that ReadWallLayer and BuildStraightBand take the request in the
// same form.
picojson::value Request(const quolix_test::StraightWall& w) {
    return picojson::value(quolix_test::WallRequestObject(w));
}

// The wall type is truncated toward zero: 3.7 reads as 3 and -0.5 reads as 0.
TEST(WallLayerTest, WallTypeIsTruncated) {
    const struct {
        double given;
        int32_t read;
    } cases[] = {{0.9, 0}, {3.7, 3}, {1, 1}, {2, 2}, {-0.5, 0}};
    for (const auto& c : cases) {
        quolix_test::StraightWall w;
        w.wallType = c.given;
        EXPECT_EQ(c.read, ReadWallLayer(Request(w)).wallType) << c.given;
    }
}

// Here -1 and 7 are the not-given depths. The start depth becomes the summed thickness of the
// skins before the first skin whose flag reads as core. In case 2 that is 0.05 + 0.1 = 0.15,
// because flag 0.5 truncates to 0. With no core flagged it stays -1. In each default case the
// expected end depth is the thickness less 0.05, e.g. 0.35 - 0.05 = 0.3.
TEST(WallLayerTest, DepthDefaultsComeFromTheSkinsBeforeTheCore) {
    const struct {
        std::vector<quolix_test::Skin> skins;
        double start, end, thickness;
        double q, r;
    } cases[] = {
        {{{0.05, 0}, {0.2, 1}}, -1, 7, 0.25, 0.05, 0.2},
        {{{0.05, 0}, {0.1, 0.5}, {0.2, 1}}, -1, 7, 0.35, 0.15, 0.3}, // core 0.5 counts as 0
        {{{0.05, 0}, {0.2, 0}}, -1, 7, 0.25, -1, 0.2},               // no core: q stays
        {{{0.05, 0}, {0.2, 1e12}}, -1, 7, 0.25, 0.05, 0.2},          // beyond 32 bits: core
        {{}, -1, 7, 0.3, -1, 0.25},
        {{{0.05, 0}, {0.2, 1}}, 0.02, 0.12, 0.25, 0.02, 0.12}, // given depths win
    };
    for (const auto& c : cases) {
        quolix_test::StraightWall w;
        w.composites = c.skins;
        w.startDepth = c.start;
        w.endDepth = c.end;
        w.thickness = c.thickness;
        const WallLayer layer = ReadWallLayer(Request(w));
        EXPECT_DOUBLE_EQ(c.q, layer.startDepth);
        EXPECT_DOUBLE_EQ(c.r, layer.endDepth);
    }
}

// Unequal face angles fall back to a vertical 90-degree slant. Equal ones are kept. Tilted is set
// only when the angle lies further from 90 degrees than a threshold between 0.4 and 0.6 degrees.
TEST(WallLayerTest, SlantRule) {
    const struct {
        double alpha, beta;
        double slant;
        bool tilted;
    } cases[] = {
        {Degrees(80), Degrees(80), Degrees(80), true},
        {Degrees(80), Degrees(81), Degrees(90), false}, // faces lean differently
        {Degrees(90), Degrees(90), Degrees(90), false},
        {Degrees(90.4), Degrees(90.4), Degrees(90.4), false},
        {Degrees(90.6), Degrees(90.6), Degrees(90.6), true},
    };
    for (const auto& c : cases) {
        // Slant keys are written into the object after the writer, overriding whatever it
        // produced.
        picojson::object o = quolix_test::WallRequestObject(quolix_test::StraightWall{});
        o["slantalpha"] = picojson::value(c.alpha);
        o["slantbeta"] = picojson::value(c.beta);
        const WallLayer layer = ReadWallLayer(picojson::value(o));
        EXPECT_NEAR(c.slant, layer.slant, 1e-12);
        EXPECT_EQ(c.tilted, layer.tilted);
    }
}

struct OriginCase {
    bool internal;
    double q, r;
    // Measured along the wall normal from the outside face, so 0 is that face and the thickness is
    // the inside face.
    double offset; // expected distance of the origin from the outside face along n
};

// The origin follows the start depth for outer layers and the end depth for internal ones, clamped
// to 0..0.3. For example, q -0.1 gives 0 and r 0.9 gives 0.3. Both orientations are checked
// through the normal.
TEST(WallLayerTest, OriginStaysBetweenTheFaces) {
    const double t = 0.3;
    const OriginCase cases[] = {
        {false, 0.0, 0.2, 0.0}, {false, -0.1, 0.2, 0.0}, {false, 0.1, 0.2, 0.1},
        {false, 0.3, 0.4, 0.3}, {false, 0.5, 0.6, 0.3},  {true, 0.05, 0.3, 0.3},
        {true, 0.05, 0.2, 0.2}, {true, 0.05, 0.0, 0.0},  {true, 0.05, 0.9, 0.3},
    };
    for (bool flipped : {false, true})
        for (const OriginCase& c : cases) {
            quolix_test::StraightWall w;
            w.flipped = flipped;
            w.thickness = t;
            w.offsetFromOutside = 0.1;
            w.start = {1, 2};
            // The layer is filled by hand rather than read from the request, so flipped and
            // thickness must match w.
            WallLayer layer;
            layer.flipped = flipped;
            layer.thickness = t;
            layer.startDepth = c.q;
            layer.endDepth = c.r;
            layer.slant = Degrees(90);
            layer.internal = c.internal;
            const StraightBand band = BuildStraightBand(Request(w), layer);
            const quolix_test::P3 n = quolix_test::WallNormal(w);
            // The outside face lies at -n f from the reference line.
            EXPECT_NEAR(1 + n.x * (c.offset - 0.1), band.origin.x, 1e-12);
            EXPECT_NEAR(2 + n.y * (c.offset - 0.1), band.origin.y, 1e-12);
            EXPECT_NEAR(0.0, band.origin.z, 1e-12);
        }
}

// The band runs 1 beyond the wall in length and height but only across the layer's depth. It
// selects towards -y.
TEST(WallLayerTest, VerticalBandReachesOneBeyondTheWall) {
    quolix_test::StraightWall w; // 5 x 0.3 x 3, outside face on y = 0, inside towards -y
    WallLayer layer;
    layer.thickness = 0.3;
    layer.startDepth = 0.05;
    layer.endDepth = 0.25;
    layer.slant = Degrees(90);
    const StraightBand band = BuildStraightBand(Request(w), layer);
    ASSERT_NE(nullptr, band.band);
    // x from -1 to 6, y from -0.25 to -0.05, z from -1 to 4.
    EXPECT_NEAR(7.0 * 0.2 * 5.0, band.band->Volume(), 1e-6);
    EXPECT_NEAR(0.0, band.selectorDirection.x, 1e-12);
    EXPECT_NEAR(-1.0, band.selectorDirection.y, 1e-12);
    EXPECT_NEAR(0.0, band.selectorDirection.z, 1e-12);
}

// Leaning faces stretch the band's height to 3 / sin a. The selector tilts with them, keeping cos
// a upward in both orientations.
TEST(WallLayerTest, SlantedBandFollowsTheLeaningFaces) {
    for (bool flipped : {false, true}) {
        quolix_test::StraightWall w;
        w.flipped = flipped;
        WallLayer layer;
        layer.flipped = flipped;
        layer.thickness = 0.3;
        layer.startDepth = 0.05;
        layer.endDepth = 0.25;
        layer.slant = Degrees(80);
        layer.tilted = true;
        const StraightBand band = BuildStraightBand(Request(w), layer);
        ASSERT_NE(nullptr, band.band);
        // Length 7, depth 0.2 square to the faces, h / sin a + 2 along them.
        const double a = Degrees(80);
        EXPECT_NEAR(7.0 * 0.2 * (3.0 / std::sin(a) + 2.0), band.band->Volume(), 1e-6);
        // The layer faces' normal n sin a + z cos a.
        const quolix_test::P3 n = quolix_test::WallNormal(w);
        EXPECT_NEAR(n.y * std::sin(a), band.selectorDirection.y, 1e-12);
        EXPECT_NEAR(std::cos(a), band.selectorDirection.z, 1e-12);
    }
}

// Zero length, and slants of 0, 180 degrees or below zero, leave the band undefined and throw
// domain_error.
TEST(WallLayerTest, UndefinedGeometryIsRejected) {
    WallLayer layer;
    layer.thickness = 0.3;
    layer.startDepth = 0.05;
    layer.endDepth = 0.25;
    layer.slant = Degrees(90);

    quolix_test::StraightWall w;
    w.length = 0;
    EXPECT_THROW(BuildStraightBand(Request(w), layer), std::domain_error);

    for (double slant : {0.0, Degrees(180), -0.3}) {
        layer.slant = slant;
        EXPECT_THROW(BuildStraightBand(Request(quolix_test::StraightWall{}), layer),
                     std::domain_error)
            << slant;
    }
}

} // namespace
} // namespace quolix
