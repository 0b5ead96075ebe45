// Malformed and uncomputable requests: each export returns a code and the
// kept answer stays the one from before.
#include "AnswerReader.h"
#include "GoldenRequests.h"
#include "QuolixLibrary.h"

#include <gtest/gtest.h>

#include <functional>

namespace quolix_test {
namespace {

using Edit = std::function<void(picojson::object&)>;

// The request is taken by value, so every case edits its own copy of the shared base objects.
std::string Edited(picojson::object request, const Edit& edit) {
    edit(request);
    return picojson::value(request).serialize();
}

struct FaultCase {
    const char* name;
    RequestKind kind;
    std::string request;
    // The return code the export is expected to give for this request.
    int32_t code;
};

std::vector<FaultCase> FaultCases() {
    const picojson::object wall = WallRequestObject(WindowWall());
    const picojson::object curved = WallRequestObject(QuarterWall());
    const picojson::object slab = SlabRequestObject(HoledSlab());
    const picojson::object roof = RoofRequestObject(SkylightRoof());
    // The key and the value are captured by copy, so the returned edit stays valid after set
    // returns.
    auto set = [](const char* key, picojson::value v) {
        return [key, v](picojson::object& o) { o[key] = v; };
    };
    // Removes the key from the request.
    auto erase = [](const char* key) { return [key](picojson::object& o) { o.erase(key); }; };
    const picojson::value zero(0.0);
    std::string overflowing = WallRequest(WindowWall());
    // Replaces the 10 characters "height":3 with 1e999, which overflows a double while the text is
    // parsed. This needs the serialised window wall to contain "height":3 exactly, or find returns
    // npos and replace throws.
    overflowing.replace(overflowing.find("\"height\":3"), 10, "\"height\":1e999");

    return {
        {"empty object", RequestKind::Wall, "{}", 2},
        {"only internal", RequestKind::Wall, R"({"internal":false})", 2},
        {"root array", RequestKind::Wall, "[1,2,3]", 2},
        {"number too large while parsing", RequestKind::Wall, overflowing, 2},
        {"thickness as text", RequestKind::Wall,
         Edited(wall, set("thickness", picojson::value("0.3"))), 2},
        {"no flipped", RequestKind::Wall, Edited(wall, erase("flipped")), 2},
        {"composite without core", RequestKind::Wall,
         Edited(wall,
                set("composites", picojson::value(picojson::array{picojson::value(
                                      picojson::object{{"thickness", picojson::value(0.1)}})}))),
         2},
        {"walltype beyond 32 bits", RequestKind::Wall,
         Edited(wall, set("walltype", picojson::value(1e12))), 0},
        {"edge to a missing vertex", RequestKind::Wall,
         Edited(wall,
                [](picojson::object& o) {
                    // Edges refer to 1-based vertices; 999 is beyond the vertices written for this
                    // wall.
                    o["edges"].get<picojson::array>()[0].get<picojson::object>()["vert1"] =
                        picojson::value(999.0);
                }),
         2},
        {"reference to a missing edge", RequestKind::Wall,
         Edited(wall,
                [](picojson::object& o) {
                    // The first reference of the first polygon becomes edge -5000, beyond the
                    // edges written.
                    o["polygons"].get<picojson::array>()[0].get<picojson::array>()[0] =
                        picojson::value(-5000.0);
                }),
         2},
        {"reference line of zero length", RequestKind::Wall,
         Edited(wall,
                [](picojson::object& o) { o["refline"].get("end") = o["refline"].get("start"); }),
         2},
        {"slant of zero", RequestKind::Wall,
         Edited(wall,
                [&](picojson::object& o) {
                    o["slantalpha"] = zero;
                    o["slantbeta"] = zero;
                }),
         2},
        {"trapezoid wall", RequestKind::Wall, Edited(wall, set("walltype", picojson::value(1.0))),
         0},
        {"polygonal wall", RequestKind::Wall, Edited(wall, set("walltype", picojson::value(2.0))),
         0},
        {"curved wall without arc record", RequestKind::Wall,
         Edited(curved, set("polygon2d", picojson::value(picojson::array{}))), 0},
        {"curved wall without origo", RequestKind::Wall, Edited(curved, erase("origo")), 2},
        {"curved wall of one facet", RequestKind::Wall, WallRequest([] {
             // A default curved wall with a single facet.
             CurvedWall w;
             w.facets = 1;
             return w;
         }()),
         0},
        {"slab without vertices", RequestKind::Slab, Edited(slab, erase("vertices")), 2},
        {"slab with text depth", RequestKind::Slab,
         Edited(slab, set("startdepth", picojson::value("x"))), 2},
        {"slab root array", RequestKind::Slab, "[]", 2},
        {"slab of no vertices", RequestKind::Slab,
         R"({"vertices":[],"normals":[],"edges":[],"polygons":[],"startdepth":-1,"enddepth":-1})",
         2},
        {"roof of zero pitch", RequestKind::Roof, Edited(roof, set("angle", zero)), 2},
        {"roof of vertical pitch", RequestKind::Roof,
         Edited(roof, set("angle", picojson::value(kPi / 2))), 2},
        {"roof baseline of zero length", RequestKind::Roof,
         Edited(roof,
                [](picojson::object& o) { o["baseline"].get("end") = o["baseline"].get("start"); }),
         2},
        {"roof without possign", RequestKind::Roof, Edited(roof, erase("possign")), 2},
        {"roof pitch not matching the body", RequestKind::Roof,
         Edited(roof, set("angle", picojson::value(Degrees(45)))), 1},
    };
}

// Any kind other than Wall or Slab goes to the roof export.
QuolixLibrary::RequestFn Export(const QuolixLibrary& lib, RequestKind kind) {
    return kind == RequestKind::Wall ? lib.Wall : kind == RequestKind::Slab ? lib.Slab : lib.Roof;
}

// Computes the window wall once and keeps its length and text as the answer every case must leave
// in place.
TEST(RequestFaultTest, AnswerKeptAndCodeReturned) {
    QuolixLibrary lib;
    const std::string baseline = WallRequest(WindowWall());
    int32_t baselineLength = 0;
    // The null buffer only computes the wall and reports its length.
    ASSERT_EQ(0, lib.Wall(1, baseline.c_str(), nullptr, &baselineLength));
    ASSERT_GT(baselineLength, 1);
    const std::string expected = QuolixLibrary::Copy(lib.Wall, baseline, baselineLength);

    for (const FaultCase& c : FaultCases()) {
        // Names the case in any failure message from this loop.
        SCOPED_TRACE(c.name);
        int32_t length = 0;
        // Recomputes the baseline before each case, so the kept answer is the wall's, whatever the
        // previous case left.
        ASSERT_EQ(0, lib.Wall(1, baseline.c_str(), nullptr, &length));
        // Set to -1 so that a call which leaves the length untouched fails the next check.
        length = -1;
        EXPECT_EQ(c.code, Export(lib, c.kind)(1, c.request.c_str(), nullptr, &length));
        // Every case, including those expected to return 0, must leave the baseline's length.
        EXPECT_EQ(baselineLength, length);
        // Copy is given an empty request, so the text compared is the answer the library kept, not
        // one computed for this case.
        EXPECT_EQ(expected, QuolixLibrary::Copy(lib.Wall, "", length));
    }
}

} // namespace
} // namespace quolix_test
