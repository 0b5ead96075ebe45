/*
 * Tests the placement preview callbacks, each of which is called with one cursor position and
 * records its rubber lines in the fixture's journal. Draw runs a callback and returns what it
 * drew, and ExpectLines compares those lines with hand-built segments. The expected shapes are
 * offsets from the cursor: a 2 by 0.5 rectangle for a beam, the same with nine inner verticals for
 * a crowning, two nested squares for a column, and a hanging frame with seven rules for a list.
 */
#include "AddonHost.h"

#include "host/PlacementFeedbacks.h"

namespace {

struct Segment {
    double x1, y1, x2, y2;
};

class PlacementFeedbacksTest : public AddonTest {
  protected:
    // The journal is cleared before the call so the returned copy holds only this callback's
    // lines; without it, lines from an earlier Draw in the same test would be counted too.
    std::vector<hostsim::RubberLine> Draw(RubberLineFeedbackProc feedback, API_Coord3D cursor) {
        journal().rubberLines.clear();
        API_RubberLineFeedback info{};
        info.pos = cursor;
        EXPECT_EQ(feedback(&info), NoError);
        return journal().rubberLines;
    }
    // x and y are compared within 1e-12 because values such as 0.2 * i are not exact in binary,
    // while z and drawFlags must match exactly: every line lies at the cursor's z and carries flag
    // 1.
    void ExpectLines(const std::vector<hostsim::RubberLine>& lines,
                     const std::vector<Segment>& expected, double z) {
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].c1.x, expected[i].x1, 1e-12) << "line " << i;
            EXPECT_NEAR(lines[i].c1.y, expected[i].y1, 1e-12) << "line " << i;
            EXPECT_NEAR(lines[i].c2.x, expected[i].x2, 1e-12) << "line " << i;
            EXPECT_NEAR(lines[i].c2.y, expected[i].y2, 1e-12) << "line " << i;
            EXPECT_EQ(lines[i].c1.z, z);
            EXPECT_EQ(lines[i].c2.z, z);
            EXPECT_EQ(lines[i].drawFlags, 1);
        }
    }
};

TEST_F(PlacementFeedbacksTest, BeamIsATwoByHalfRectangle) {
    ExpectLines(Draw(BeamPlacementFeedback, {1, 1, 0}),
                {{1, 1, 1, 1.5}, {1, 1.5, 3, 1.5}, {3, 1.5, 3, 1}, {3, 1, 1, 1}}, 0);
}

// With the cursor at (0, 0, 3) the verticals sit at x = 0.2, 0.4 … 1.8 and run from y 0.5 down to
// 0, so the four outline sides plus nine verticals make 13 lines, and the last one starts at 1.8.
TEST_F(PlacementFeedbacksTest, CrowningAddsNineVerticals) {
    const auto lines = Draw(CrowningPlacementFeedback, {0, 0, 3});
    std::vector<Segment> expected = {
        {0, 0, 0, 0.5}, {0, 0.5, 2, 0.5}, {2, 0.5, 2, 0}, {2, 0, 0, 0}};
    for (int i = 1; i <= 9; ++i)
        expected.push_back({0.2 * i, 0.5, 0.2 * i, 0});
    ExpectLines(lines, expected, 3);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_NEAR(lines.back().c1.x, 1.8, 1e-12);
}

TEST_F(PlacementFeedbacksTest, ColumnIsTwoSquares) {
    ExpectLines(Draw(ColumnPlacementFeedback, {0, 0, -1}),
                {{0, 0, 0, 0.5},
                 {0, 0.5, 0.5, 0.5},
                 {0.5, 0.5, 0.5, 0},
                 {0.5, 0, 0, 0},
                 {0.1, 0.1, 0.1, 0.4},
                 {0.1, 0.4, 0.4, 0.4},
                 {0.4, 0.4, 0.4, 0.1},
                 {0.4, 0.1, 0.1, 0.1}},
                -1);
}

// The frame spans x 2 to 2.5 and y 4 to 5, so it hangs below the cursor at y 5; the rules step
// down by 0.1 from y 4.9 to 4.3 and run from x 2.4 back to 2.1.
TEST_F(PlacementFeedbacksTest, ListHangsBelowTheCursor) {
    const auto lines = Draw(ListPlacementFeedback, {2, 5, 0});
    std::vector<Segment> expected = {
        {2, 5, 2, 4}, {2, 4, 2.5, 4}, {2.5, 4, 2.5, 5}, {2.5, 5, 2, 5}};
    for (int i = 1; i <= 7; ++i)
        expected.push_back({2.4, 5 - 0.1 * i, 2.1, 5 - 0.1 * i});
    ExpectLines(lines, expected, 0);
    for (const auto& line : lines) {
        EXPECT_LE(line.c1.y, 5.0);
        EXPECT_LE(line.c2.y, 5.0);
    }
}

} // namespace
