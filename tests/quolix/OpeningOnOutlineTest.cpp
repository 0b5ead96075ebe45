// Openings that reach the wall's outline (doors from the base, windows up to
// the top) are notches of the layer's outline, not holes.
#include "AnswerReader.h"
#include "WallRequest.h"
#include "src/PlanarIntersection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quolix {
namespace {

using quolix_test::AnswerPolygon;
using quolix_test::Opening;
using quolix_test::Plane;
using quolix_test::StraightWall;

struct Answer {
    std::vector<AnswerPolygon> polygons;
    double area = 0;
};

Answer LayerOf(const StraightWall& w, bool fastPath) {
    // The fast path is switched for this one build and then set back to enabled, whichever case
    // ran.
    sgkernel::SetPlanarIntersectionEnabled(fastPath);
    std::string text;
    BuildWallPolygons(quolix_test::WallRequest(w), text);
    sgkernel::SetPlanarIntersectionEnabled(true);
    Answer a;
    // An empty text means there was no answer: no polygons and an area of 0.
    if (!text.empty())
        a.polygons = quolix_test::ReadAnswer(text);
    for (const AnswerPolygon& p : a.polygons)
        a.area += quolix_test::PolygonArea(p, Plane::XZ);
    return a;
}

// Every edge of the outline runs along x or z: no diagonal cut across.
bool AxisAligned(const AnswerPolygon& p) {
    for (const quolix_test::Loop3& loop : p.loops)
        for (size_t i = 0; i + 1 < loop.size(); ++i)
            if (std::fabs(loop[i + 1].x - loop[i].x) > 1e-6 &&
                std::fabs(loop[i + 1].z - loop[i].z) > 1e-6)
                return false;
    return true;
}

struct OnOutlineCase {
    const char* name;
    std::vector<Opening> openings;
    size_t polygons;
    size_t loops; // of each polygon
    double area;  // of the 5 x 3 layer face
};

TEST(OpeningOnOutlineTest, OpeningsTouchingTheOutlineAreNotches) {
    const OnOutlineCase cases[] = {
        {"door at the start", {{0, 0, 1, 2.1}}, 1, 1, 12.9},
        {"door in the middle", {{1.5, 0, 2.5, 2.1}}, 1, 1, 12.9},
        {"door at the end", {{4, 0, 5, 2.1}}, 1, 1, 12.9},
        {"door up to the top", {{1.5, 0, 2.5, 3}}, 2, 1, 12.0},
        {"window up to the top", {{1.5, 1, 2.5, 3}}, 1, 1, 13.0},
        {"window at the start", {{0, 1, 1, 2}}, 1, 1, 14.0},
        {"door and window", {{0.5, 0, 1.5, 2.1}, {3, 1, 4, 2}}, 1, 2, 11.9},
        {"two doors", {{0.5, 0, 1.5, 2.1}, {3, 0, 4, 2.1}}, 1, 1, 10.8},
        {"window inside", {{1.5, 1, 2.5, 2}}, 1, 2, 14.0},
    };
    for (const OnOutlineCase& c : cases)
        for (bool fast : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (fast ? ", fast path" : ", general"));
            StraightWall w;
            w.openings = c.openings;
            const Answer a = LayerOf(w, fast);
            EXPECT_EQ(c.polygons, a.polygons.size());
            EXPECT_NEAR(c.area, a.area, 1e-6);
            for (const AnswerPolygon& p : a.polygons) {
                EXPECT_EQ(c.loops, p.loops.size());
                EXPECT_TRUE(AxisAligned(p));
            }
        }
}

} // namespace
} // namespace quolix
