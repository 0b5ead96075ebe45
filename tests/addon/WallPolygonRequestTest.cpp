// Reading the geometry library's answer into the object's plane, and the
// whole request for stand-in walls through the real library.
#include "WallFixture.h"

#include "generation/WallLayer.h"
#include "generation/WallPolygonRequest.h"

#include "QUOLIX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Repeats the first point at the end, as closed loops are written, and adds a y member that the
// reader ignores.
std::string Loop(const std::vector<std::pair<double, double>>& xz) {
    std::string s = "[";
    for (std::size_t i = 0; i <= xz.size(); ++i) {
        const auto& p = xz[i % xz.size()]; // closed: the first point again
        s += (i ? "," : "") + std::string("{\"x\":") + std::to_string(p.first) +
             ",\"y\":7,\"z\":" + std::to_string(p.second) + "}";
    }
    return s + "]";
}

// One polygon whose loop 0 is the outline, with an optional hole after it.
std::string Answer(const std::string& outer, const std::string& hole = "") {
    return "{\"polygons\":[{\"loops\":[" + outer + (hole.empty() ? "" : "," + hole) +
           "],\"outerIndex\":0}]}";
}

struct AnswerCase {
    const char* name;
    bool same;
    bool flipped;
    std::vector<API_Coord> outer;
};

TEST(WallPolygonAnswer, OuterLoopPerSideAndFlip) {
    const std::string a = Answer(Loop({{0, 0}, {3, 0}, {3, 2.5}, {0, 2.5}}));
    // Example: the point (3,0) of the unflipped loop becomes -3 on the same side and 3 - (-3) = 6
    // on the other. The same side also walks the loop backwards from the closing point, which
    // gives (0,0), (0,2.5), (-3,2.5), (-3,0).
    const AnswerCase cases[] = {
        {"same, not flipped", true, false, {{0, 0}, {0, 2.5}, {-3, 2.5}, {-3, 0}}},
        {"other side", false, false, {{3, 0}, {6, 0}, {6, 2.5}, {3, 2.5}}},
        {"same, flipped", true, true, {{0, 0}, {0, 2.5}, {3, 2.5}, {3, 0}}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonWithHoles p;
        ASSERT_TRUE(ReadWallPolygonAnswer(a, c.same, 0.0, {0, 0}, {3, 0}, c.flipped, p));
        ASSERT_EQ(p.GetOuter().GetSize(), c.outer.size());
        for (uint32_t i = 0; i < c.outer.size(); ++i) {
            EXPECT_NEAR(p.GetOuter()[i].x, c.outer[i].x, 1e-9) << i;
            EXPECT_NEAR(p.GetOuter()[i].y, c.outer[i].y, 1e-9) << i;
        }
    }
}

TEST(WallPolygonAnswer, CurvedHolesStandInTheOutlinesFrame) {
    // The outline spans x 1.2..4.2, so both it and the hole are shifted left by 1.2.
    const std::string a = Answer(Loop({{1.2, 0}, {4.2, 0}, {4.2, 3}, {1.2, 3}}),
                                 Loop({{2.0, 1}, {2.5, 1}, {2.5, 2}, {2.0, 2}}));
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        PolygonWithHoles p;
        ASSERT_TRUE(ReadWallPolygonAnswer(a, same, 0.7, {0, 0}, {3, 0}, false, p));
        double minX = 9, maxX = -9, hMin = 9, hMax = -9;
        for (const API_Coord& v : p.GetOuter()) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        ASSERT_EQ(p.GetHoles().GetSize(), 1u);
        for (const API_Coord& v : p.GetHoles()[0]) {
            hMin = std::min(hMin, v.x);
            hMax = std::max(hMax, v.x);
        }
        EXPECT_NEAR(minX, 0, 1e-9);
        EXPECT_NEAR(maxX, 3, 1e-9);
        EXPECT_NEAR(hMin, 0.8, 1e-9);
        EXPECT_NEAR(hMax, 1.3, 1e-9);
        // The hole runs against the outline.
        EXPECT_LT(PolygonWithHoles::SignedArea(p.GetOuter()) *
                      PolygonWithHoles::SignedArea(p.GetHoles()[0]),
                  0);
    }
}

TEST(WallPolygonAnswer, AnswersThatDoNotReadAddNothing) {
    // Each answer is either not valid or has nothing to read, so the polygon stays empty. In the
    // case with two loops, the first loop reads well, but the string in the second one must refuse
    // the whole answer.
    const char* answers[] = {
        "",
        "not json",
        "{}",
        "{\"polygons\":[]}",
        "[1]",
        // A later point of the wrong type must not leave the first loop half read.
        "{\"polygons\":[{\"loops\":[[{\"x\":0,\"z\":0},{\"x\":1,\"z\":0},{\"x\":1,\"z\":1},"
        "{\"x\":0,\"z\":0}],[{\"x\":\"a\",\"z\":0}]],\"outerIndex\":0}]}",
        "{\"polygons\":[{\"loops\":[],\"outerIndex\":\"0\"}]}",
    };
    for (const char* a : answers) {
        SCOPED_TRACE(a);
        PolygonWithHoles p;
        ReadWallPolygonAnswer(a, true, 0.0, {0, 0}, {3, 0}, false, p);
        EXPECT_EQ(p.GetOuter().GetSize(), 0u);
        EXPECT_EQ(p.GetHoles().GetSize(), 0u);
    }
}

// --- Through the stand-in host and the real library ---

class WallPolygonTest : public WallTest {
  protected:
    // Reads the layer depth from the host record and builds the geometry request around it. With
    // "internal" set to false, the request goes through a fresh job of the real library, and the
    // answer is read into the wall's plane.
    PolygonWithHoles LayerOf(const API_Guid& g, bool same) {
        HostElementRecord r = Record(g);
        const double depth = GetWallLayerDepth(same, r, 0.03);
        std::string text;
        BuildWallGeometryJson(text, depth, same ? depth + 0.5 : 2 * depth + 0.8, g);
        picojson::value doc = Parse(text);
        doc.get<picojson::object>()["internal"] = picojson::value(false);
        int32_t job = 0;
        QUOLIX_BeginJob(&job);
        PolygonWithHoles p;
        RequestWallPolygon(doc.serialize(), same, p, job, r.wall.angle, r.wall.begC, r.wall.endC,
                           r.wall.flipped);
        return p;
    }

    // The outline's area less each hole's, where absolute values make the result independent of
    // winding.
    static double Area(const PolygonWithHoles& p) {
        double a = std::fabs(PolygonWithHoles::SignedArea(p.GetOuter()));
        for (const auto& h : p.GetHoles())
            a -= std::fabs(PolygonWithHoles::SignedArea(h));
        return a;
    }
};

// For each reference line, flip and side, the layer is the 5 by 3 face less the 1.2 by 1.4 window
// (13.32), and the outline spans the 5-long wall.
TEST_F(WallPolygonTest, StraightWallsOnEitherSideWithAWindow) {
    for (const int32_t loc : {0, 3, 4})
        for (const bool flipped : {false, true})
            for (const bool same : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "location " << loc << " flipped " << flipped << " same " << same);
                WallSpec spec;
                spec.refLine = loc;
                spec.flipped = flipped;
                spec.window = true;
                const PolygonWithHoles p = LayerOf(AddWall(spec), same);
                ASSERT_EQ(p.GetHoles().GetSize(), 1u);
                EXPECT_NEAR(Area(p), 5 * 3 - 1.2 * 1.4, 1e-6);
                double minX = 1e9, maxX = -1e9;
                for (const API_Coord& v : p.GetOuter()) {
                    minX = std::min(minX, v.x);
                    maxX = std::max(maxX, v.x);
                }
                EXPECT_NEAR(maxX - minX, 5, 1e-6);
            }
}

TEST_F(WallPolygonTest, WallAlongMinusXAndCurvedWalls) {
    WallSpec along;
    along.begin = {5, 1};
    along.end = {0, 1};
    // A wall running along -x still gives the full 5 by 3 face.
    EXPECT_NEAR(Area(LayerOf(AddWall(along), true)), 15, 1e-6);
    for (const double angle : {Pi / 3, -Pi / 3}) {
        SCOPED_TRACE(angle);
        WallSpec curved;
        curved.end = {4, 0};
        curved.arcAngle = angle;
        // The curved outlines are shifted to start at 0 in both x and y, and an arc longer than
        // its 4-long chord, at height 3, gives an area above 12; the test checks for more than 9.
        for (const bool same : {false, true}) {
            const PolygonWithHoles p = LayerOf(AddWall(curved), same);
            ASSERT_GE(p.GetOuter().GetSize(), 4u);
            double minX = 1e9, minY = 1e9;
            for (const API_Coord& v : p.GetOuter()) {
                minX = std::min(minX, v.x);
                minY = std::min(minY, v.y);
            }
            EXPECT_NEAR(minX, 0, 1e-9);
            EXPECT_NEAR(minY, 0, 1e-9);
            EXPECT_GT(Area(p), 3 * 3.0);
        }
    }
}

} // namespace
