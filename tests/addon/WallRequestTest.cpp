// The wall request: written from a wall snapshot, and built from the
// stand-in host's walls.
#include "WallFixture.h"

#include "generation/WallRequest.h"
#include "host/HostCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins the request text produced by WriteWallRequest from hand-built snapshots: keys in byte
// order, no spaces, 17 significant digits, and "{}" for anything it cannot describe. The wall-type
// table traces how angle and wall kind choose walltype and the arc centre, including angles too
// small for the chord rule. The WallTest cases then build requests from walls added to the host
// project. They compare the body, skins and plan polygon with the element, and inject a failure
// into each host service to check that nothing fetched is left alive.
constexpr double Pi = 3.14159265358979323846;

// This is used only on values the test expects to be objects.
const picojson::object& Obj(const picojson::value& v) {
    return v.get<picojson::object>();
}

// Gives the smallest snapshot that is written in full: one body, a straight 3-long wall along +x,
// and one triangle.
WallSnapshot OneTriangleWall() {
    WallSnapshot s;
    s.bodyCount = 1;
    s.wall.begC = {0, 0};
    s.wall.endC = {3, 0};
    s.wall.thickness = 0.2;
    s.wall.height = 2.5;
    // Both slant angles at pi/2 make the wall upright.
    s.wall.slantAlpha = s.wall.slantBeta = Pi / 2;
    s.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.edges = {{1, 2}, {2, 3}, {3, 1}};
    // The 0 splits the edge list into two contours, the form the window test below counts as a
    // hole.
    s.polygons = {{1, 2, 3, 0, -3, -2, -1}};
    s.normals = {{0, 0, 1}};
    s.composites = {{0.2, 1}};
    // Holds two straight plan entries of three numbers each: a leading 0, then x and y.
    s.polygon2d = {0, 0, 0, 0, 3, 0};
    return s;
}

TEST(WallRequest, CompactTextWithKeysInByteOrder) {
    const std::string text = WriteWallRequest(OneTriangleWall(), -1.0, 0.5);
    // An rfind at position 0 is a starts-with check. The thickness 0.2 appears as
    // 0.20000000000000001 because 17 significant digits are written.
    EXPECT_EQ(
        text.rfind("{\"angle\":0,\"composites\":[{\"core\":1,\"thickness\":0.20000000000000001}]"
                   ",\"edges\":[{\"vert1\":1,\"vert2\":2}",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("\"polygon2d\":[0,0,0,0,3,0],\"polygons\":[[1,2,3,0,-3,-2,-1]]"),
              std::string::npos);
    EXPECT_NE(text.find("\"refline\":{\"end\":{\"x\":3,\"y\":0},\"start\":{\"x\":0,\"y\":0}}"),
              std::string::npos);
    EXPECT_NE(text.find("\"startdepth\":-1,"), std::string::npos);
    // A straight wall gets no origo key.
    EXPECT_EQ(text.find("origo"), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    const std::string tail = "\"walltype\":0}";
    // "walltype" sorts after "vertices", so it is the last key.
    EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
}

// The document is "{}" for a second body, a NaN vertex or an infinite depth.
TEST(WallRequest, AWallThatCannotBeDescribedIsTheEmptyDocument) {
    WallSnapshot two = OneTriangleWall();
    two.bodyCount = 2;
    EXPECT_EQ(WriteWallRequest(two, -1, -1), "{}");
    WallSnapshot nan = OneTriangleWall();
    nan.vertices[1].x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WriteWallRequest(nan, -1, -1), "{}");
    EXPECT_EQ(WriteWallRequest(OneTriangleWall(), std::numeric_limits<double>::infinity(), 0),
              "{}");
}

// Each case holds the wall's angle and kind in, and the expected walltype, whether origo appears,
// and the expected centre out.
struct TypeCase {
    const char* name;
    double angle;
    int32_t kind;
    double walltype;
    bool origo;
    API_Coord centre;
};

// Trapezoid and polygonal kinds keep codes 1 and 2, and any other kind gives 0. An arc angle turns
// any kind into 3 with a centre. On the 3-long chord a quarter turn puts the centre 1.5/tan(pi/4)
// = 1.5 from the midpoint and a half turn puts it on it. The 2e-6 case puts it about 1.5e6 to the
// left.
TEST(WallRequest, WallTypeAndArcCentre) {
    const TypeCase cases[] = {
        {"straight", 0.0, APIWtyp_Normal, 0, false, {}},
        {"trapezoid", 0.0, APIWtyp_Trapez, 1, false, {}},
        {"polygonal", 0.0, APIWtyp_Poly, 2, false, {}},
        {"unknown kind", 0.0, 7, 0, false, {}},
        {"NaN angle", std::numeric_limits<double>::quiet_NaN(), 0, 0, false, {}},
        {"half turn left", Pi, APIWtyp_Normal, 3, true, {1.5, 0}},
        {"half turn right", -Pi, APIWtyp_Trapez, 3, true, {1.5, 0}},
        {"quarter left", Pi / 2, 0, 3, true, {1.5, 1.5}},
        {"quarter right", -Pi / 2, 0, 3, true, {1.5, -1.5}},
        // Too small for the chord rule: the exact centre, far left of the chord.
        {"tiny", 2e-6, 0, 3, true, {1.5, 1.5 / std::tan(1e-6)}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallSnapshot s = OneTriangleWall();
        s.wall.angle = c.angle;
        s.wall.type = c.kind;
        if (std::isnan(c.angle)) {
            EXPECT_EQ(WriteWallRequest(s, -1, -1), "{}"); // a NaN is not written
            continue;
        }
        picojson::value doc;
        // picojson::parse returns an empty error string on success.
        ASSERT_TRUE(picojson::parse(doc, WriteWallRequest(s, -1, -1)).empty());
        EXPECT_EQ(Obj(doc).at("walltype").get<double>(), c.walltype);
        ASSERT_EQ(Obj(doc).count("origo") == 1, c.origo);
        if (c.origo) {
            const picojson::object& o = Obj(Obj(doc).at("origo"));
            // The tolerance for both coordinates scales with |centre.y|. It is 1.5 for the tiny
            // case, whose y is about 1.5e6, and about 1.5e-6 for the quarter turns.
            EXPECT_NEAR(o.at("x").get<double>(), c.centre.x, 1e-6 * std::fabs(c.centre.y) + 1e-9);
            EXPECT_NEAR(o.at("y").get<double>(), c.centre.y, 1e-6 * std::fabs(c.centre.y) + 1e-9);
        }
    }
}

// A near-zero angle is refused and the output zeroed even though it held (9, 9). An angle within
// 0.9e-5 of a half turn gives exactly the chord's midpoint. A right quarter turn puts the centre
// below the chord at (1, -1).
TEST(WallRequest, ArcCentreFromChordAndNormalize) {
    API_Coord c{9, 9};
    EXPECT_FALSE(ArcCentreFromChord({0, 0}, {2, 0}, 0.9e-5, c));
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    ASSERT_TRUE(ArcCentreFromChord({0, 0}, {2, 0}, Pi + 0.9e-5, c));
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 0);
    ASSERT_TRUE(ArcCentreFromChord({0, 0}, {2, 0}, -Pi / 2, c));
    EXPECT_NEAR(c.x, 1, 1e-12);
    EXPECT_NEAR(c.y, -1, 1e-12);

    // (3, 0, 4) has length 5, so its unit vector is (0.6, 0, 0.8). A 1e-13-long vector is still
    // scaled to length 1, not zeroed.
    const API_Coord3D n = NormalizeVector3D({3, 0, 4});
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.z, 0.8);
    const API_Coord3D tiny = NormalizeVector3D({1e-13, 0, 0});
    EXPECT_EQ(tiny.x, 1);
    EXPECT_EQ(tiny.y, 0);
}

// --- Built from the stand-in host's walls ---

TEST_F(WallTest, BodyComesBackInPlanWithItsHoleContour) {
    // With a non-zero model offset the written vertices still equal the element body's own
    // coordinates.
    project().modelOffset = {12.5, -7.25};
    WallSpec spec;
    spec.begin = {1, 2};
    spec.end = {-4, 2}; // along -x
    spec.window = true;
    const API_Guid g = AddWall(spec);
    std::string text;
    const picojson::value doc = Parse(BuildWallGeometryJson(text, 0.05, 0.3, g));
    const hostsim::ElementBody& body = project().Find(g)->bodies.front();
    const picojson::array& vertices = Obj(doc).at("vertices").get<picojson::array>();
    ASSERT_EQ(vertices.size(), body.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(Obj(vertices[i]).at("x").get<double>(), body.vertices[i].x, 1e-9);
        EXPECT_NEAR(Obj(vertices[i]).at("y").get<double>(), body.vertices[i].y, 1e-9);
        EXPECT_NEAR(Obj(vertices[i]).at("z").get<double>(), body.vertices[i].z, 1e-9);
    }
    const picojson::array& polygons = Obj(doc).at("polygons").get<picojson::array>();
    const picojson::array& normals = Obj(doc).at("normals").get<picojson::array>();
    ASSERT_EQ(polygons.size(), body.polygons.size());
    ASSERT_EQ(normals.size(), body.normals.size());
    int withHole = 0;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        for (const picojson::value& r : polygons[i].get<picojson::array>())
            withHole += r.get<double>() == 0 ? 1 : 0;
        EXPECT_NEAR(Obj(normals[i]).at("x").get<double>(), body.normals[i].x, 1e-9);
        EXPECT_NEAR(Obj(normals[i]).at("y").get<double>(), body.normals[i].y, 1e-9);
    }
    EXPECT_EQ(withHole, 2); // both long faces have the window's hole
    EXPECT_EQ(Obj(doc).at("startdepth").get<double>(), 0.05);
    EXPECT_EQ(Obj(doc).at("enddepth").get<double>(), 0.3);
    EXPECT_EQ(Obj(doc).at("walltype").get<double>(), 0);
}

// The default spec is a composite of three skins, the second being the core. A basic wall is one
// 0.32 core skin.
TEST_F(WallTest, SkinsAndPlanPolygonOfStraightAndCurvedWalls) {
    WallSpec curved;
    curved.arcAngle = -Pi / 3;
    WallSpec basic;
    basic.composite = false;
    std::string text;
    const picojson::value straight = Parse(BuildWallGeometryJson(text, -1, -1, AddWall({})));
    const picojson::array& skins = Obj(straight).at("composites").get<picojson::array>();
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(Obj(skins[1]).at("core").get<double>(), 1);
    EXPECT_EQ(Obj(skins[2]).at("thickness").get<double>(), 0.1);
    const picojson::array& plan = Obj(straight).at("polygon2d").get<picojson::array>();
    ASSERT_EQ(plan.size(), 15u); // four corners and the closing one, no arcs
    for (std::size_t i = 0; i < plan.size(); i += 3)
        EXPECT_EQ(plan[i].get<double>(), 0);

    const picojson::value b = Parse(BuildWallGeometryJson(text, -1, -1, AddWall(basic)));
    const picojson::array& one = Obj(b).at("composites").get<picojson::array>();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Obj(one[0]).at("thickness").get<double>(), 0.32);
    EXPECT_EQ(Obj(one[0]).at("core").get<double>(), 1);

    const picojson::value c = Parse(BuildWallGeometryJson(text, -1, -1, AddWall(curved)));
    const picojson::array& arcRun = Obj(c).at("polygon2d").get<picojson::array>();
    // The curved plan holds an arc entry of seven numbers with a leading 1, a straight entry,
    // another arc, then two straights.
    ASSERT_EQ(arcRun.size(), 7u + 3 + 7 + 3 + 3);
    EXPECT_EQ(arcRun[0].get<double>(), 1);
    EXPECT_EQ(arcRun[6].get<double>(), -Pi / 3);
    const picojson::object& origo = Obj(Obj(c).at("origo"));
    // An arc entry's fourth and fifth numbers are its centre, which equals origo, and its seventh
    // is the arc angle.
    EXPECT_NEAR(origo.at("x").get<double>(), arcRun[3].get<double>(), 1e-9);
    EXPECT_NEAR(origo.at("y").get<double>(), arcRun[4].get<double>(), 1e-9);
    EXPECT_LT(origo.at("y").get<double>(), 0); // right of the chord for a negative angle
    EXPECT_EQ(Obj(c).at("walltype").get<double>(), 3);
}

TEST_F(WallTest, CoreFlagWithAnotherFlagIsNotCore) {
    // A skin whose flags have the core flag plus another bit is written with core 0, so every skin
    // here must come back 0.
    project().composites[0].skins[1].flags = hostsim::kSkinCoreFlag | 0x1;
    std::string text;
    const picojson::value doc = Parse(BuildWallGeometryJson(text, -1, -1, AddWall({})));
    for (const picojson::value& s : Obj(doc).at("composites").get<picojson::array>())
        EXPECT_EQ(Obj(s).at("core").get<double>(), 0);
}

// A wall whose skins or plan polygon cannot be read is not described: its
// layer would be placed on a guess (no core, thickness 0).
TEST_F(WallTest, FailingServicesGiveBackEverythingTheyFetched) {
    // Each service is made to fail with APIERR_GENERAL in turn on the same wall. Every run must
    // give "{}" and leave no memo or handle alive.
    const char* const services[] = {"GetAttributeDefs", "GetAttribute",     "GetElementMemo",
                                    "Get3DComponent",   "GetElement3DInfo", "Database",
                                    "GetElement"};
    const API_Guid g = AddWall({});
    for (const char* service : services) {
        SCOPED_TRACE(service);
        host().faults().Inject(service, 1, APIERR_GENERAL);
        std::string text;
        BuildWallGeometryJson(text, -1, -1, g);
        EXPECT_EQ(text, "{}");
        EXPECT_EQ(host().LiveMemos(), 0) << host().LeakReport();
        EXPECT_EQ(host().LiveHandles(), 0) << host().LeakReport();
    }
}

TEST_F(WallTest, ElementsThatAreNotWallsAreTheEmptyDocument) {
    // "old" must be replaced, not appended to, for a slab or an unknown guid.
    std::string text = "old";
    EXPECT_EQ(BuildWallGeometryJson(text, -1, -1, project().AddElement(API_SlabID)), "{}");
    EXPECT_EQ(BuildWallGeometryJson(text, -1, -1, project().NewGuid()), "{}");
    HostElementRecord slab{};
    slab.header.typeID = API_SlabID;
    std::vector<double> data;
    // The polygon reader returns this error code for a slab record, and the skin reader leaves the
    // list empty.
    EXPECT_EQ(GetWallPolygonData(slab, slab.slab.poly, data), -7003);
    std::vector<WallSkin> skins;
    GetWallComposites(slab, skins);
    EXPECT_TRUE(skins.empty());
}

} // namespace
