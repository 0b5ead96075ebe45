// The slab's layer box and the roof's loop contours.
#include "RoofRequest.h"
#include "SlabRequest.h"

#include <gtest/gtest.h>

namespace quolix {
namespace {

TEST(SlabLayerBoxTest, DepthsAndPlan) {
    const std::vector<SG_POINT> vertices{{0, 0, 0.5}, {10, 4, 0.75}, {3, 2, 0.6}};
    const struct {
        double start, end;
        double bottom, top;
    } cases[] = {
        {-1, 7, 0.75 - 0.1, 0.75 - 0.05},
        {0.02, 0.08, 0.75 - 0.08, 0.75 - 0.02},
        {0.08, 0.02, 0.75 - 0.02, 0.75 - 0.08}, // swept downwards, same levels
    };
    for (const auto& c : cases) {
        const SlabBox box = SlabLayerBox(vertices, c.start, c.end);
        for (const SG_POINT& p : box.corners)
            EXPECT_NEAR(c.bottom, p.z, 1e-12);
        // The top is reached only by the sweep, so all four corners sit at the bottom and the
        // sweep is purely vertical.
        EXPECT_NEAR(c.top, c.bottom + box.sweep.z, 1e-12);
        EXPECT_EQ(0.0, box.sweep.x);
        EXPECT_EQ(0.0, box.sweep.y);
    }
    // The plan is the vertices' extent, x 0 to 10 and y 0 to 4, widened by 1 on every side, so
    // corner 0 is at (-1, 5).
    const SlabBox box = SlabLayerBox(vertices, -1, -1);
    EXPECT_DOUBLE_EQ(-1, box.corners[0].x);
    EXPECT_DOUBLE_EQ(5, box.corners[0].y);
    EXPECT_DOUBLE_EQ(-1, box.corners[1].y);
    EXPECT_DOUBLE_EQ(11, box.corners[2].x);
}

// Closed loop: the first point is repeated at the end, so the perimeter is 4 times side.
std::vector<SG_POINT> Square(double x, double y, double side) {
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
}

// Perimeters are 4, 20 and 4, so index 1 is the outer loop. The input vector is emptied by the
// call.
TEST(LoopContoursTest, LongestLoopIsTheOuterOne) {
    std::vector<std::vector<SG_POINT>> loops{Square(1, 1, 1), Square(0, 0, 5), Square(3, 3, 1)};
    LoopContours contours = MakeContoursFromLoops(loops);
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(1, contours.outerIndex);
    EXPECT_NE(nullptr, contours.outer);
    EXPECT_EQ(2u, contours.holes.size());
}

// The one-point loop and the loop of two equal points make no contour. The two squares both have
// perimeter 8, and index 1 counts the dropped loop at 0.
TEST(LoopContoursTest, FirstOfEqualPerimetersWinsAndUnmadeLoopsAreDropped) {
    std::vector<std::vector<SG_POINT>> loops{
        {{0, 0, 0}}, Square(0, 0, 2), Square(5, 5, 2), {{1, 1, 0}, {1, 1, 0}}};
    LoopContours contours = MakeContoursFromLoops(loops);
    EXPECT_EQ(1, contours.outerIndex);
    EXPECT_EQ(1u, contours.holes.size());
}

// With no loops, outerIndex stays 0 and outer stays null.
TEST(LoopContoursTest, NoLoopNoContour) {
    std::vector<std::vector<SG_POINT>> loops;
    LoopContours contours = MakeContoursFromLoops(loops);
    EXPECT_EQ(0, contours.outerIndex);
    EXPECT_EQ(nullptr, contours.outer);
}

} // namespace
} // namespace quolix
