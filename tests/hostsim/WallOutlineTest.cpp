// Plan outlines of walls: the start corner, the sense, the arcs and the area
// for every way the reference line can lie across the wall.
#include "ShapeMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using hostsim::WallShape;
using hostsim_test::kPi;

// Degrees to radians.
constexpr double kDeg = kPi / 180;

// c1..c4 are the corners expected at coords 1..4 of the outline; area is its expected signed area.
struct OutlineCase {
    const char* name;
    WallShape wall;
    API_Coord c1, c2, c3, c4; // expected corners
    double area;
};

// A wall 4 long and 0.3 thick, from (1, 2) to (5, 2). An alpha of a right angle makes both slants
// upright. Each case picks the location, the offset and the flip.
WallShape Straight(int location, bool flipped, double offset = 0, double alpha = kPi / 2) {
    WallShape w;
    w.begin = {1, 2};
    w.end = {5, 2};
    w.thickness = 0.3;
    w.height = 3;
    w.refLineLocation = location;
    w.refLineOffset = offset;
    w.flipped = flipped;
    w.slantAlpha = w.slantBeta = alpha;
    return w;
}

// Adds a core 0.2 thick that starts 0.05 in from the outside face of the 0.3 wall.
WallShape WithCore(WallShape w) {
    w.coreOffset = 0.05;
    w.coreThickness = 0.2;
    return w;
}

// A quarter arc of radius 5 about the origin. A sign of +1 runs from (5, 0) to (0, 5) turning
// left; -1 runs back and turns right.
WallShape Quarter(double sign, bool flipped, int location = 0) {
    WallShape w;
    w.begin = sign > 0 ? API_Coord{5, 0} : API_Coord{0, 5};
    w.end = sign > 0 ? API_Coord{0, 5} : API_Coord{5, 0};
    w.arcAngle = sign * kPi / 2;
    w.thickness = 0.3;
    w.height = 3;
    w.flipped = flipped;
    w.refLineLocation = location;
    return w;
}

// For example, (5.3² − 25)·π/4 = 3.09·π/4 ≈ 2.427.
const double kRing = kPi / 4 * (5.3 * 5.3 - 25); // quarter ring 5 .. 5.3
// A centred wall spans radii 4.85 to 5.15.
const double kRingMid = kPi / 4 * (5.15 * 5.15 - 4.85 * 4.85);
// The plan width of a 0.3 wall slanted at 80 degrees, about 0.3046.
const double kSlantWidth = 0.3 / std::sin(80 * kDeg);

// The location numbers read as the case names say. With location 0 the reference line is the
// outside face, so an unflipped wall fills y 1.7..2. "core outside face" puts the core's outer
// face on the line, so the wall's outside face lies 0.05 below it, at 1.75. Centred cases come out
// the same flipped or not.
const OutlineCase kCases[] = {
    // The wall runs along +x: its right face lies towards -y.
    {"outside face, not flipped", Straight(0, false), {1, 1.7}, {5, 1.7}, {5, 2}, {1, 2}, 1.2},
    {"outside face, flipped", Straight(0, true), {1, 2}, {5, 2}, {5, 2.3}, {1, 2.3}, 1.2},
    {"offset 0.1", Straight(1, false, 0.1), {1, 1.8}, {5, 1.8}, {5, 2.1}, {1, 2.1}, 1.2},
    {"offset 0.1, flipped", Straight(1, true, 0.1), {1, 1.9}, {5, 1.9}, {5, 2.2}, {1, 2.2}, 1.2},
    {"offset beside the wall",
     Straight(1, false, -0.5),
     {1, 1.2},
     {5, 1.2},
     {5, 1.5},
     {1, 1.5},
     1.2},
    {"inside face", Straight(2, false), {1, 2}, {5, 2}, {5, 2.3}, {1, 2.3}, 1.2},
    {"inside face, flipped", Straight(2, true), {1, 1.7}, {5, 1.7}, {5, 2}, {1, 2}, 1.2},
    {"core outside face",
     WithCore(Straight(3, false)),
     {1, 1.75},
     {5, 1.75},
     {5, 2.05},
     {1, 2.05},
     1.2},
    {"core centre", WithCore(Straight(4, false)), {1, 1.85}, {5, 1.85}, {5, 2.15}, {1, 2.15}, 1.2},
    {"core centre, flipped",
     WithCore(Straight(4, true)),
     {1, 1.85},
     {5, 1.85},
     {5, 2.15},
     {1, 2.15},
     1.2},
    {"core inside face",
     WithCore(Straight(5, false)),
     {1, 1.95},
     {5, 1.95},
     {5, 2.25},
     {1, 2.25},
     1.2},
    {"whole core centre", Straight(4, false), {1, 1.85}, {5, 1.85}, {5, 2.15}, {1, 2.15}, 1.2},
    {"slanted",
     Straight(0, false, 0, 80 * kDeg),
     {1, 2 - kSlantWidth},
     {5, 2 - kSlantWidth},
     {5, 2},
     {1, 2},
     4 * kSlantWidth},
    // A positive arc turns left: its right face is the outer one.
    {"curved left", Quarter(1, false), {5.3, 0}, {0, 5.3}, {0, 5}, {5, 0}, kRing},
    {"curved left, flipped",
     Quarter(1, true),
     {5, 0},
     {0, 5},
     {0, 4.7},
     {4.7, 0},
     kPi / 4 * (25 - 4.7 * 4.7)},
    {"curved right",
     Quarter(-1, false),
     {0, 4.7},
     {4.7, 0},
     {5, 0},
     {0, 5},
     kPi / 4 * (25 - 4.7 * 4.7)},
    {"curved right, flipped", Quarter(-1, true), {0, 5}, {5, 0}, {5.3, 0}, {0, 5.3}, kRing},
    {"curved, centred", Quarter(1, false, 4), {5.15, 0}, {0, 5.15}, {0, 4.85}, {4.85, 0}, kRingMid},
};

TEST(WallOutlineTest, StartsAtTheBeginOfTheRightFaceAndRunsCounterClockwise) {
    for (const OutlineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const hostsim::PlanPolygon p = hostsim::WallOutline(c.wall);
        // Index 0 is not a corner; 1..4 are the corners and 5 repeats c1 to close the contour.
        // contourEnds {0, 5} states that.
        ASSERT_EQ(6u, p.coords.size());
        ASSERT_EQ((std::vector<int32_t>{0, 5}), p.contourEnds);
        const API_Coord expected[] = {c.c1, c.c2, c.c3, c.c4, c.c1};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(expected[i].x, p.coords[i + 1].x, 1e-9) << "corner " << i + 1;
            EXPECT_NEAR(expected[i].y, p.coords[i + 1].y, 1e-9) << "corner " << i + 1;
        }
        // A positive signed area over points 1..5 means the corners run counter-clockwise.
        const double signedArea = hostsim_test::ContourArea(p, 1, 5);
        EXPECT_GT(signedArea, 0);
        EXPECT_NEAR(c.area, signedArea, 1e-9);

        // The side pick reads c1 -> c2 and c4 -> c3 as the two long sides,
        // both in the wall's direction.
        const API_Coord dir{c.wall.end.x - c.wall.begin.x, c.wall.end.y - c.wall.begin.y};
        // For curved walls dir is the chord. For example, c1 → c2 from (5.3, 0) to (0, 5.3) is
        // parallel to the chord (−5, 5).
        for (auto side : {std::make_pair(1, 2), std::make_pair(4, 3)}) {
            const API_Coord a = p.coords[side.first], b = p.coords[side.second];
            const double cross = (b.x - a.x) * dir.y - (b.y - a.y) * dir.x;
            const double dot = (b.x - a.x) * dir.x + (b.y - a.y) * dir.y;
            EXPECT_NEAR(0, cross, 1e-9);
            EXPECT_GT(dot, 0);
        }
    }
}

TEST(WallOutlineTest, CurvedWallsCarryArcsOnBothLongFaces) {
    // The arc on 1 → 2 turns like the wall, and the arc on 3 → 4 turns the other way, because that
    // face is walked back. For +1 the right face is outer (5.3) and the reference face is 5; for
    // −1 the right face is inner (4.7).
    for (double sign : {1.0, -1.0}) {
        const hostsim::PlanPolygon p = hostsim::WallOutline(Quarter(sign, false));
        ASSERT_EQ(2u, p.arcs.size());
        EXPECT_EQ(1, p.arcs[0].begIndex);
        EXPECT_EQ(2, p.arcs[0].endIndex);
        EXPECT_DOUBLE_EQ(sign * kPi / 2, p.arcs[0].arcAngle);
        EXPECT_EQ(3, p.arcs[1].begIndex);
        EXPECT_EQ(4, p.arcs[1].endIndex);
        EXPECT_DOUBLE_EQ(-sign * kPi / 2, p.arcs[1].arcAngle);
        // Both arcs turn about the reference line's centre, the origin.
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(i <= 2 ? (sign > 0 ? 5.3 : 4.7) : 5.0,
                        std::hypot(p.coords[i].x, p.coords[i].y), 1e-9);
    }
    // Straight walls get no arcs.
    EXPECT_TRUE(hostsim::WallOutline(Straight(0, false)).arcs.empty());
}

TEST(WallOutlineTest, OffsetFromOutsideFollowsTheLocation) {
    const struct {
        WallShape wall;
        double offset;
    } cases[] = {
        {Straight(0, false), 0},
        {Straight(1, true, 0.12), 0.12},
        {Straight(2, false), 0.3},
        {Straight(3, false), 0},
        {Straight(4, false), 0.15},
        {Straight(5, false), 0.3},
        {WithCore(Straight(3, false)), 0.05},
        {WithCore(Straight(5, true)), 0.25},
        {Straight(2, false, 0, 80 * kDeg), kSlantWidth},
        {Straight(1, false, 0.1, 80 * kDeg), 0.1}, // a given offset stays as given
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.offset, hostsim::WallOffsetFromOutside(c.wall), 1e-12)
            << c.wall.refLineLocation;
}

TEST(WallOutlineTest, RefusesWallsThatCannotBeBuilt) {
    // Builds a valid straight wall and then breaks it in one field.
    const auto with = [](auto change) {
        WallShape w = Straight(0, false);
        change(w);
        return w;
    };
    const struct {
        const char* name;
        WallShape wall;
        const char* word; // the message names the field
    } cases[] = {
        {"no length", with([](WallShape& w) { w.end = w.begin; }), "begin"},
        {"no thickness", with([](WallShape& w) { w.thickness = 0; }), "thickness"},
        {"negative thickness", with([](WallShape& w) { w.thickness = -0.3; }), "thickness"},
        {"NaN thickness", with([](WallShape& w) { w.thickness = std::nan(""); }), "thickness"},
        {"infinite end", with([](WallShape& w) { w.end.x = HUGE_VAL; }), "end"},
        {"location 6", with([](WallShape& w) { w.refLineLocation = 6; }), "refLineLocation"},
        {"location -1", with([](WallShape& w) { w.refLineLocation = -1; }), "refLineLocation"},
        {"full turn", with([](WallShape& w) { w.arcAngle = 2 * kPi; }), "arcAngle"},
        {"flat slant", with([](WallShape& w) { w.slantAlpha = 0; }), "slantAlpha"},
        {"core too wide", with([](WallShape& w) { w.coreThickness = 0.4; }), "core"},
        {"face beyond the centre",
         [] {
             // With location 1 and offset 6, the face would lie 6 from a reference line of radius
             // 5.
             WallShape w = Quarter(1, false, 1);
             w.refLineOffset = 6; // the left face would lie beyond the arc's centre
             return w;
         }(),
         "radius"},
    };
    // Every wall must throw invalid_argument whose message names the field; a wall that passes is
    // reported as accepted. Any other exception type would fail the test as well.
    for (const auto& c : cases) {
        try {
            hostsim::WallOutline(c.wall);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.word))
                << c.name << ": " << e.what();
        }
    }
}

} // namespace
