// The written form of boundary loops: each starts at its lowest point, the
// loops in the order of their starts, rounding in the last digits ignored.
#include "LoopOrder.h"

#include <gtest/gtest.h>

namespace {

Loop Closed(std::vector<SG_POINT> points) {
    points.push_back(points.front());
    return points;
}

bool Equal(const Loop& a, const Loop& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
            return false;
    return true;
}

TEST(PointBefore, ComparesXThenYThenZWithinANanometre) {
    struct Case {
        SG_POINT a, b;
        bool before;
    };
    const Case cases[] = {
        {{0, 5, 5}, {1, 0, 0}, true},      {{1, 0, 0}, {0, 5, 5}, false},
        {{1, 0, 5}, {1, 1, 0}, true},      {{1, 1, 0}, {1, 1, 0.5}, true},
        {{1, 1, 1}, {1, 1, 1}, false},     {{1e-12, 0, 1}, {0, 0, 2}, true},
        {{0, 0, 2}, {1e-12, 0, 1}, false}, {{-1e-12, 3, 0}, {0, 2, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.before, PointBefore(c.a, c.b)) << c.a.x << " " << c.a.y << " " << c.a.z << " / "
                                                   << c.b.x << " " << c.b.y << " " << c.b.z;
}

TEST(PutLoopsInOrder, EveryStartGivesTheSameLoops) {
    // An outline and a hole in the x-z plane, traced from each of their corners.
    const std::vector<SG_POINT> outer = {{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 3}};
    const std::vector<SG_POINT> hole = {{1, 0, 1}, {1, 0, 2}, {2, 0, 2}, {2, 0, 1}};
    const std::vector<Loop> expected = {Closed(outer), Closed(hole)};
    for (std::size_t s = 0; s < outer.size(); ++s) {
        for (std::size_t h = 0; h < hole.size(); ++h) {
            std::vector<SG_POINT> a = outer, b = hole;
            std::rotate(a.begin(), a.begin() + s, a.end());
            std::rotate(b.begin(), b.begin() + h, b.end());
            std::vector<Loop> loops = {Closed(b), Closed(a)};
            PutLoopsInOrder(loops);
            ASSERT_EQ(loops.size(), 2u);
            EXPECT_TRUE(Equal(loops[0], expected[0])) << s << " " << h;
            EXPECT_TRUE(Equal(loops[1], expected[1])) << s << " " << h;
        }
    }
}

TEST(PutLoopsInOrder, RoundingDoesNotChooseTheStart) {
    // The two left corners differ in x only by rounding: z decides.
    std::vector<Loop> loops = {
        Closed({{5, 0, 0}, {5, 0, 3}, {1e-15, 0, 3}, {0, 0, 0}}),
    };
    PutLoopsInOrder(loops);
    EXPECT_EQ(loops[0].front().z, 0.0);
    EXPECT_EQ(loops[0].back().z, 0.0);
    EXPECT_EQ(loops[0].size(), 5u);
}

TEST(PutLoopsInOrder, ShortLoopsStayAsTheyAre) {
    std::vector<Loop> loops = {Loop{}, Loop{{1, 0, 0}}};
    PutLoopsInOrder(loops);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].size(), 1u);
    EXPECT_TRUE(loops[1].empty());
}

} // namespace
