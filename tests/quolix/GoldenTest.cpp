// The golden requests through the shared library, checked numerically.
#include "AnswerReader.h"
#include "GoldenRequests.h"
#include "QuolixLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quolix_test {
namespace {

// Absolute tolerance for coordinates, lengths and areas in metres.
constexpr double kTol = 1e-6;

std::string ReadData(const std::string& name) {
    // QUOLIX_TEST_DATA_DIR is a macro giving the data directory. A missing file yields an empty
    // text, which the callers flag.
    std::ifstream in(std::string(QUOLIX_TEST_DATA_DIR) + "/" + name + ".json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class GoldenTest : public ::testing::Test {
  protected:
    // The polygons answered to request; the call must succeed.
    std::vector<AnswerPolygon> Polygons(QuolixLibrary::RequestFn fn, const std::string& request) {
        const QuolixLibrary::Result r = lib.Run(fn, request);
        EXPECT_EQ(0, r.code);
        // The reported length counts the terminating zero byte, so the answer text is one
        // character shorter.
        EXPECT_EQ(size_t(r.length - 1), r.answer.size());
        return ReadAnswer(r.answer);
    }

    // The same for a saved request of data/.
    std::vector<AnswerPolygon> Polygons(const std::string& name, RequestKind kind) {
        const std::string request = ReadData(name);
        EXPECT_FALSE(request.empty()) << name;
        // Picks the export that matches the kind; any kind other than Wall or Slab goes to Roof.
        const QuolixLibrary::RequestFn fn = kind == RequestKind::Wall   ? lib.Wall
                                            : kind == RequestKind::Slab ? lib.Slab
                                                                        : lib.Roof;
        return Polygons(fn, request);
    }

    // Every loop closes, every point lies in the answer plane, the outer loop
    // is the longest, and its lowest point has z 0.
    static void CheckShape(const std::vector<AnswerPolygon>& polygons, Plane plane) {
        for (const AnswerPolygon& p : polygons) {
            // A failed ASSERT here returns only from CheckShape, so the calling test goes on with
            // its own checks.
            ASSERT_GE(p.outerIndex, 0);
            ASSERT_LT(size_t(p.outerIndex), p.loops.size());
            for (const Loop3& loop : p.loops) {
                // A closed loop repeats its first point at the end, so even a triangle has four
                // points.
                ASSERT_GE(loop.size(), 4u);
                const P3 gap = loop.back() - loop.front();
                EXPECT_LT(std::sqrt(Dot(gap, gap)), 1e-3);
                for (const P3& q : loop)
                    EXPECT_EQ(0.0, plane == Plane::XZ ? q.y : q.z);
                // The loop at outerIndex is expected to have the largest perimeter of its polygon.
                EXPECT_LE(Perimeter(loop), Perimeter(p.loops[p.outerIndex]) + kTol);
            }
            EXPECT_NEAR(0.0, Bounds(p.loops[p.outerIndex], Plane::XZ).v0, kTol);
        }
    }

    static void ExpectBox(const Loop3& loop, Plane plane, Box2 expected) {
        const Box2 b = Bounds(loop, plane);
        EXPECT_NEAR(expected.u0, b.u0, kTol);
        EXPECT_NEAR(expected.v0, b.v0, kTol);
        EXPECT_NEAR(expected.u1, b.u1, kTol);
        EXPECT_NEAR(expected.v1, b.v1, kTol);
    }

    QuolixLibrary lib;
};

// The saved data must equal what the writer produces now; otherwise the numeric tests below would
// check stale requests.
TEST_F(GoldenTest, SavedRequestsMatchTheWriter) {
    for (const GoldenRequest& g : GoldenRequests())
        EXPECT_EQ(g.text, ReadData(g.name))
            << g.name << ": rewrite data/ with quolix_golden_writer";
}

TEST_F(GoldenTest, StraightWallWithWindow) {
    const std::vector<AnswerPolygon> polygons = Polygons("wall_window", RequestKind::Wall);
    ASSERT_EQ(1u, polygons.size());
    const AnswerPolygon& p = polygons[0];
    ASSERT_EQ(2u, p.loops.size());
    CheckShape(polygons, Plane::XZ);
    // The outside face looks along +y and is turned onto -y: x runs to -5.
    ExpectBox(p.loops[p.outerIndex], Plane::XZ, {-5, 0, 0, 3});
    // The window runs from 1.5 to 3 along the wall and from 1 to 2.2 in height; turned onto -y,
    // its x spans -3 to -1.5.
    ExpectBox(p.loops[1 - p.outerIndex], Plane::XZ, {-3, 1, -1.5, 2.2});
    // The 5 x 3 face is 15; the window is 1.5 x 1.2 = 1.8.
    EXPECT_NEAR(15.0 - 1.8, PolygonArea(p, Plane::XZ), kTol);
}

TEST_F(GoldenTest, SlantedWallIsLaidFlatAlongItsSlope) {
    const std::vector<AnswerPolygon> polygons = Polygons("wall_slanted", RequestKind::Wall);
    ASSERT_EQ(1u, polygons.size());
    ASSERT_EQ(1u, polygons[0].loops.size());
    CheckShape(polygons, Plane::XZ);
    // A face at 80 degrees to the horizontal is longer along its slope than its height: 3 / sin
    // 80° ≈ 3.046.
    const double up = 3.0 / std::sin(Degrees(80));
    ExpectBox(polygons[0].loops[0], Plane::XZ, {0, 0, 5, up});
    EXPECT_NEAR(5.0 * up, PolygonArea(polygons[0], Plane::XZ), kTol);
}

TEST_F(GoldenTest, CurvedWallIsUnfolded) {
    const std::vector<AnswerPolygon> polygons = Polygons("wall_curved", RequestKind::Wall);
    ASSERT_EQ(1u, polygons.size());
    ASSERT_EQ(1u, polygons[0].loops.size());
    CheckShape(polygons, Plane::XZ);
    // The ring's outer side at radius 4.95: chords of 1.25, 35 x 2.5 and 1.25
    // degrees between the wall's end faces.
    const double width = 2 * 4.95 * (2 * std::sin(Degrees(0.625)) + 35 * std::sin(Degrees(1.25)));
    const Box2 b = Bounds(polygons[0].loops[0], Plane::XZ);
    // The looser tolerances allow for the rounding that builds up over many chords.
    EXPECT_NEAR(width, b.u1 - b.u0, 1e-5);
    EXPECT_NEAR(3.0, b.v1 - b.v0, kTol);
    EXPECT_NEAR(width * 3.0, PolygonArea(polygons[0], Plane::XZ), 1e-4);
}

TEST_F(GoldenTest, SlabWithTwoHoles) {
    const std::vector<AnswerPolygon> polygons = Polygons("slab_holes", RequestKind::Slab);
    ASSERT_EQ(1u, polygons.size());
    const AnswerPolygon& p = polygons[0];
    ASSERT_EQ(3u, p.loops.size());
    CheckShape(polygons, Plane::XY);
    // The bottom face looks down and is turned a half turn about the vertical.
    ExpectBox(p.loops[p.outerIndex], Plane::XY, {-10, -4, 0, 0});
    // 40 minus the 1 x 1 hole and the 2 x 1.5 hole.
    EXPECT_NEAR(40.0 - 1.0 - 3.0, PolygonArea(p, Plane::XY), kTol);
}

TEST_F(GoldenTest, RoofWithSkylight) {
    const std::vector<AnswerPolygon> polygons = Polygons("roof_skylight", RequestKind::Roof);
    ASSERT_EQ(1u, polygons.size());
    const AnswerPolygon& p = polygons[0];
    ASSERT_EQ(2u, p.loops.size());
    CheckShape(polygons, Plane::XY);
    const Box2 b = Bounds(p.loops[p.outerIndex], Plane::XY);
    const double du = b.u1 - b.u0, dv = b.v1 - b.v0;
    // Which extent falls on u depends on how the turned plan is laid flat, so only the larger and
    // smaller extents are compared: 5 and 4, with area 20 minus the 1 x 1 skylight.
    EXPECT_NEAR(5.0, std::max(du, dv), kTol);
    EXPECT_NEAR(4.0, std::min(du, dv), kTol);
    EXPECT_NEAR(20.0 - 1.0, PolygonArea(p, Plane::XY), kTol);
}

TEST_F(GoldenTest, SkylightRoofVariantsKeepTheirArea) {
    RoofPlane below = SkylightRoof();
    below.eaveZ = -2; // the roof plane lies below z = 0 above the baseline
    RoofPlane rising = SkylightRoof();
    rising.possign = false;
    const struct {
        const char* name;
        RoofPlane roof;
    } cases[] = {{"below its baseline", below}, {"rising to the right", rising}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AnswerPolygon> polygons = Polygons(lib.Roof, RoofRequest(c.roof));
        ASSERT_EQ(1u, polygons.size());
        // Both variants must give the same area as the plain roof: 20 minus the skylight.
        EXPECT_NEAR(19.0, PolygonArea(polygons[0], Plane::XY), kTol);
    }
}

TEST_F(GoldenTest, UShapedWallGivesTwoPiecesInOneAnswer) {
    const std::vector<AnswerPolygon> polygons = Polygons("wall_u_shape", RequestKind::Wall);
    ASSERT_EQ(2u, polygons.size());
    CheckShape(polygons, Plane::XZ);
    std::vector<double> starts;
    for (const AnswerPolygon& p : polygons) {
        ASSERT_EQ(1u, p.loops.size());
        EXPECT_NEAR(3.0, PolygonArea(p, Plane::XZ), kTol);
        const Box2 b = Bounds(p.loops[0], Plane::XZ);
        EXPECT_NEAR(1.0, b.u1 - b.u0, kTol);
        starts.push_back(b.u0);
    }
    std::sort(starts.begin(), starts.end());
    // The legs at x 0..1 and 4..5 are mirrored onto -1..0 and -5..-4 when turned onto -y; each is
    // 1 wide and 3 high.
    EXPECT_NEAR(-5.0, starts[0], kTol);
    EXPECT_NEAR(-1.0, starts[1], kTol);
}

TEST_F(GoldenTest, InternalWallLayerFacesInwards) {
    // The request object is edited before it is serialized, so a field that StraightWall does not
    // hold can be added.
    picojson::object o = WallRequestObject(StraightWall{});
    o["internal"] = picojson::value(true);
    const std::vector<AnswerPolygon> polygons = Polygons(lib.Wall, picojson::value(o).serialize());
    ASSERT_EQ(1u, polygons.size());
    // The end-depth face looks along -y and is turned onto +y.
    ExpectBox(polygons[0].loops[0], Plane::XZ, {-5, 0, 0, 3});
}

// Each loop starts at its lowest point (x, then y, then z).
const char* const kBoxWallAnswer =
    R"({"polygons":[{"loops":[[{"x":-2,"y":0,"z":0},{"x":7.7037197775489434e-33,"y":0,"z":0},)"
    R"({"x":7.7037197775489434e-33,"y":0,"z":1},{"x":-2,"y":0,"z":1},)"
    R"({"x":-2,"y":0,"z":0}]],"outerIndex":0}]})";
// These texts include rounding residues near zero, so any change to the arithmetic order or to the
// number formatting changes them.
const char* const kBoxSlabAnswer =
    R"({"polygons":[{"loops":[[{"x":-2,"y":-0.99999999999999978,"z":0},)"
    R"({"x":-2,"y":2.4492935982947064e-16,"z":0},{"x":0,"y":0,"z":0},)"
    R"({"x":-1.2246467991473532e-16,"y":-1,"z":0},{"x":-2,"y":-0.99999999999999978,"z":0}]],)"
    R"("outerIndex":0}]})";

// Exact answer texts of small cases.
TEST_F(GoldenTest, ExactAnswerTexts) {
    StraightWall small;
    small.length = 2;
    small.height = 1;
    StraightWall trapezoid = small;
    trapezoid.wallType = 1;
    Slab slab;
    slab.outline = Rect(0, 0, 2, 1);
    const struct {
        const char* name;
        QuolixLibrary::RequestFn fn;
        std::string request;
        std::string answer;
    } cases[] = {
        {"not JSON", lib.Wall, "]", ""},
        {"trapezoid wall", lib.Wall, WallRequest(trapezoid), ""},
        {"box wall", lib.Wall, WallRequest(small), kBoxWallAnswer},
        {"box slab", lib.Slab, SlabRequest(slab), kBoxSlabAnswer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, lib.Run(c.fn, c.request).answer) << c.name;
}

} // namespace
} // namespace quolix_test
