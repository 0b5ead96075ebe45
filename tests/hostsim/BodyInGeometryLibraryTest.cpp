// Wall bodies handed to the geometry library the way the add-on describes a
// wall: the library must sew them and answer the layer of the expected area.
#include "AnswerReader.h"
#include "QuolixLibrary.h"
#include "ShapeMeasures.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <cmath>
#include <string>

namespace {

using hostsim::WallShape;
using hostsim_test::kPi;

picojson::value Number(double d) {
    return picojson::value(d);
}

picojson::value Point(double x, double y) {
    picojson::object o;
    o["x"] = Number(x);
    o["y"] = Number(y);
    return picojson::value(o);
}

// The wall request for a wall of one core skin, with the layer between the
// two depths.
std::string WallRequest(const WallShape& wall, double startDepth, double endDepth) {
    const hostsim::ElementBody body = hostsim::WallBody(wall);
    picojson::object r;
    picojson::array vertices, edges, polygons, normals;
    for (const API_Coord3D& v : body.vertices) {
        picojson::object o;
        o["x"] = Number(v.x);
        o["y"] = Number(v.y);
        o["z"] = Number(v.z);
        vertices.push_back(picojson::value(o));
    }
    for (const auto& e : body.edges) {
        picojson::object o;
        o["vert1"] = Number(e.vert1);
        o["vert2"] = Number(e.vert2);
        edges.push_back(picojson::value(o));
    }
    for (const auto& p : body.polygons) {
        picojson::array refs;
        for (int32_t ref : p)
            refs.push_back(Number(ref));
        polygons.push_back(picojson::value(refs));
    }
    for (const API_Coord3D& n : body.normals) {
        picojson::object o;
        o["x"] = Number(n.x);
        o["y"] = Number(n.y);
        o["z"] = Number(n.z);
        normals.push_back(picojson::value(o));
    }
    r["vertices"] = picojson::value(vertices);
    r["edges"] = picojson::value(edges);
    r["polygons"] = picojson::value(polygons);
    r["normals"] = picojson::value(normals);

    picojson::object line;
    line["start"] = Point(wall.begin.x, wall.begin.y);
    line["end"] = Point(wall.end.x, wall.end.y);
    r["refline"] = picojson::value(line);
    r["offsetfromoutside"] = Number(hostsim::WallOffsetFromOutside(wall));
    r["angle"] = Number(wall.arcAngle);
    r["thickness"] = Number(wall.thickness);
    r["flipped"] = picojson::value(wall.flipped);
    r["height"] = Number(wall.height);
    r["slantalpha"] = Number(wall.slantAlpha);
    r["slantbeta"] = Number(wall.slantBeta);
    r["walltype"] = Number(wall.arcAngle != 0 ? 3 : 0);

    // The plan polygon as the add-on writes it: [0, x, y] or, where an arc
    // starts, [1, x, y, cx, cy, r, angle].
    const hostsim::PlanPolygon plan = hostsim::WallOutline(wall);
    picojson::array polygon2d;
    auto centreOf = [](API_Coord a, API_Coord b, double angle) {
        const double k = 1 / std::tan(angle / 2);
        return API_Coord{(a.x + b.x - (b.y - a.y) * k) / 2, (a.y + b.y + (b.x - a.x) * k) / 2};
    };
    for (int i = 1; i <= plan.contourEnds[1]; ++i) {
        const API_Coord p = plan.coords[i];
        const hostsim::OutlineArc* arc = nullptr;
        for (const auto& a : plan.arcs)
            if (a.begIndex == i && a.endIndex == i + 1)
                arc = &a;
        polygon2d.push_back(Number(arc ? 1 : 0));
        polygon2d.push_back(Number(p.x));
        polygon2d.push_back(Number(p.y));
        if (arc) {
            const API_Coord c = centreOf(p, plan.coords[i + 1], arc->arcAngle);
            polygon2d.push_back(Number(c.x));
            polygon2d.push_back(Number(c.y));
            polygon2d.push_back(Number(std::hypot(p.x - c.x, p.y - c.y)));
            polygon2d.push_back(Number(arc->arcAngle));
        }
    }
    r["polygon2d"] = picojson::value(polygon2d);
    if (wall.arcAngle != 0) {
        const API_Coord c = centreOf(wall.begin, wall.end, wall.arcAngle);
        r["origo"] = Point(c.x, c.y);
    }
    picojson::object skin;
    skin["thickness"] = Number(wall.thickness);
    skin["core"] = Number(1);
    r["composites"] = picojson::value(picojson::array{picojson::value(skin)});
    r["startdepth"] = Number(startDepth);
    r["enddepth"] = Number(endDepth);
    r["internal"] = picojson::value(false);
    return picojson::value(r).serialize();
}

WallShape Wall(int location, bool flipped) {
    WallShape w;
    w.begin = {1, 2};
    w.end = {3, 6};
    w.thickness = 0.3;
    w.height = 3;
    w.baseLevel = 2.0;
    w.refLineLocation = location;
    w.flipped = flipped;
    w.openings = {{1.5, 1.0, 0.9, 1.2}};
    return w;
}

class BodyInGeometryLibraryTest : public ::testing::Test {
  protected:
    // The one polygon answered for the wall's layer.
    quolix_test::AnswerPolygon Layer(const WallShape& wall) {
        const auto result = lib.Run(lib.Wall, WallRequest(wall, 0.05, 0.25));
        EXPECT_EQ(0, result.code);
        const auto polygons = quolix_test::ReadAnswer(result.answer);
        if (polygons.size() != 1) {
            ADD_FAILURE() << "answer: " << result.answer;
            return {};
        }
        return polygons[0];
    }

    quolix_test::QuolixLibrary lib;
};

TEST_F(BodyInGeometryLibraryTest, StraightWallWithWindowGivesItsLayer) {
    const double length = std::hypot(2, 4);
    for (int location : {0, 1, 2, 4})
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(std::to_string(location) + (flipped ? " flipped" : ""));
            WallShape wall = Wall(location, flipped);
            wall.refLineOffset = 0.1;
            const quolix_test::AnswerPolygon layer = Layer(wall);
            ASSERT_EQ(2u, layer.loops.size()); // the outline and the window
            EXPECT_NEAR(length * 3 - 1.2, quolix_test::PolygonArea(layer, quolix_test::Plane::XZ),
                        1e-6);
        }
    // A door is a notch: one loop.
    WallShape wall = Wall(0, false);
    wall.openings = {{0.5, 0.9, 0.0, 2.1}};
    const quolix_test::AnswerPolygon layer = Layer(wall);
    ASSERT_EQ(1u, layer.loops.size());
    EXPECT_NEAR(length * 3 - 0.9 * 2.1, quolix_test::PolygonArea(layer, quolix_test::Plane::XZ),
                1e-6);
}

// The library's ring runs counter-clockwise from the reference line's start,
// so the walls here turn left.
TEST_F(BodyInGeometryLibraryTest, CurvedWallGivesItsUnfoldedLayer) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        WallShape wall;
        wall.begin = {5, 0};
        wall.end = {0, 5};
        wall.arcAngle = kPi / 2;
        wall.thickness = 0.3;
        wall.height = 3;
        wall.flipped = flipped;
        // The layer lies 0.05 inside the face of the larger radius: the
        // wall lies between 5 and 5.3, or between 4.7 and 5 when flipped.
        const double radius = (flipped ? 5.0 : 5.3) - 0.05;
        const quolix_test::AnswerPolygon layer = Layer(wall);
        ASSERT_EQ(1u, layer.loops.size());
        // 18 facets of 5 degrees; the ring's corners lie half a facet in.
        const double step = 5 * kPi / 180;
        const double width = 2 * radius * (2 * std::sin(step / 4) + 17 * std::sin(step / 2));
        EXPECT_NEAR(width * 3, quolix_test::PolygonArea(layer, quolix_test::Plane::XZ), 1e-4);
    }
}

} // namespace
