/*
 * Tests the flat 2D geometry helpers and the byte layout of RoofPartLink. The cases pin down sign
 * conventions, the threshold below which an arc angle counts as straight, the snapping of nearly
 * axis-parallel lines, how AngleBetween2D rounds its cosine, and that a link round-trips through
 * twelve bytes as three 32-bit words.
 */
#include "generation/Plane2D.h"
#include "generation/RoofPartLink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct CentreCase {
    const char* name;
    double angle;
    bool found;
    API_Coord centre;
};

// The chord runs from (0, 0) to (2, 0). An angle of π/2 puts the centre at (1, 1), and a negative
// angle mirrors it to (1, -1). An angle of 0.9e-5 still counts as straight, and a magnitude just
// past π still gives the chord midpoint (1, 0). The 9, 9 start values show the centre is also
// overwritten, with (0, 0), when no arc is found.
TEST(Plane2D, ArcCentreFromChordAndAngle) {
    const API_Coord p0{0, 0}, p1{2, 0};
    const CentreCase cases[] = {
        {"straight", 0.0, false, {0, 0}},       {"below the threshold", 0.9e-5, false, {0, 0}},
        {"quarter left", Pi / 2, true, {1, 1}}, {"quarter right", -Pi / 2, true, {1, -1}},
        {"half circle", Pi, true, {1, 0}},      {"nearly half circle", -(Pi + 5e-5), true, {1, 0}},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        API_Coord centre{9, 9};
        EXPECT_EQ(ArcCentre(p0, p1, c.angle, &centre), c.found);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-12);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-12);
    }
}

// Points to the left of the direction p1→p2 get a negative distance: (1, 3) lies left of (0,
// 0)→(2, 0), so it is -3. Orientation2D is the cross product of p2 - p1 and p3 - p1, so (2, 0) ×
// (5, 3) = 2·3 − 0·5 = 6.
TEST(Plane2D, DistancesAreSignedLeftNegative) {
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 2, 0, 1, 3), -3.0);
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 2, 0, 1, -3), 3.0);
    EXPECT_DOUBLE_EQ(SignedLineDistance(1, 1, 1, 5, 4, 0), 3.0); // right of the upward line
    EXPECT_DOUBLE_EQ(SignedLineDistance(1, 1, 1, 5, -2, 0), -3.0);
    EXPECT_DOUBLE_EQ(LineDistance(0, 0, 2, 0, 1, 3), 3.0);
    EXPECT_NEAR(SignedLineDistance(0, 0, 1, 1, 0, 1), -std::sqrt(0.5), 1e-15);
    EXPECT_DOUBLE_EQ(PointDistance({1, 1}, {4, 5}), 5.0);
    EXPECT_GT(Orientation2D({0, 0}, {1, 0}, {0, 1}), 0.0);
    EXPECT_LT(Orientation2D({0, 0}, {1, 0}, {0, -1}), 0.0);
    EXPECT_DOUBLE_EQ(Orientation2D({0, 0}, {2, 0}, {5, 3}), 6.0);
}

struct ProjectCase {
    const char* name;
    API_Coord point;
    API_Sector segment;
    API_Coord foot;
};

// The line is unbounded: the foot (-1, 3) of (0, 4) on x + y = 2 lies outside the given segment.
// The two near-axis cases pass within 1e-12 only because the lines are treated as exactly vertical
// at the first point's x and exactly horizontal at the second point's y.
TEST(Plane2D, ProjectPointToLine) {
    const ProjectCase cases[] = {
        {"nearly vertical", {3, 5}, {{0, 0}, {0.00005, 10}}, {0, 5}},
        {"nearly horizontal", {3, 5}, {{0, 1}, {10, 1.00005}}, {3, 1.00005}},
        {"diagonal", {2, 0}, {{0, 0}, {1, 1}}, {1, 1}},
        {"offset line", {0, 4}, {{0, 2}, {2, 0}}, {-1, 3}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const API_Coord foot = ProjectPointToLine(c.point, c.segment);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-12);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-12);
    }
}

// A positive angle turns counterclockwise, so (3, 1) turned π/2 about (1, 1) lands on (1, 3);
// VectorBetween subtracts the first point from the second, and ReverseSegment swaps the two ends.
TEST(Plane2D, RotationsVectorsAndSegments) {
    const API_Coord r = RotatePointAbout({3, 1}, {1, 1}, Pi / 2);
    EXPECT_NEAR(r.x, 1, 1e-12);
    EXPECT_NEAR(r.y, 3, 1e-12);
    const API_Coord o = RotatePoint({1, 0}, -Pi / 2);
    EXPECT_NEAR(o.x, 0, 1e-12);
    EXPECT_NEAR(o.y, -1, 1e-12);
    const API_Coord v = VectorBetween({1, 2}, {4, 0});
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, -2);
    const API_Sector s = ReverseSegment({{1, 2}, {3, 4}});
    EXPECT_EQ(s.s1.x, 3);
    EXPECT_EQ(s.s2.y, 2);
}

struct AngleCase {
    const char* name;
    API_Coord v;
    API_Coord w;
    double angle;
};

// The diagonal comes out as acos(0.707106), not the exact 45 degrees, as the last check confirms.
// Parallel pairs give exactly 0 even when the computed cosine falls just under 1, and a zero
// vector also gives 0.
TEST(Plane2D, AngleBetweenTruncatesTheCosine) {
    const AngleCase cases[] = {
        {"diagonal", {1, 0}, {1, 1}, std::acos(0.707106)},
        {"parallel", {2, 2}, {1, 1}, 0.0}, // the cosine rounds to 0.9999999999999998
        {"parallel, not a unit ratio", {3, 7}, {6, 14}, 0.0},
        {"antiparallel", {-1, -2}, {2, 4}, Pi},
        {"opposite", {1, 0}, {-3, 0}, Pi},
        {"square", {0, 2}, {5, 0}, Pi / 2},
        {"short vector", {1e-6, 0}, {1, 0}, 0.0},
        {"zero vector", {1, 0}, {0, 0}, 0.0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(AngleBetween2D(c.v, c.w), c.angle);
    }
    EXPECT_NE(AngleBetween2D({1, 0}, {1, 1}), std::acos(0.7071067811865476));
}

// The buffer is four bytes longer than the link, so byte 12 shows that WriteTo writes exactly
// ByteSize bytes. An 11-byte read fails and leaves the target unchanged, still null. Equality
// compares all three words, so changing only the third makes links unequal.
TEST(RoofPartLink, TwelveBytesOfThreeWords) {
    const RoofPartLink link{{7, -2, 0x01020304}};
    char bytes[RoofPartLink::ByteSize + 4] = {};
    link.WriteTo(bytes);
    int32_t words[3];
    std::memcpy(words, bytes, sizeof(words));
    EXPECT_EQ(words[0], 7);
    EXPECT_EQ(words[1], -2);
    EXPECT_EQ(words[2], 0x01020304);
    EXPECT_EQ(bytes[12], 0);

    RoofPartLink read{{0, 0, 0}};
    EXPECT_TRUE(read.IsNull());
    EXPECT_FALSE(RoofPartLink::ReadFrom(bytes, 11, &read));
    EXPECT_TRUE(read.IsNull());
    EXPECT_TRUE(RoofPartLink::ReadFrom(bytes, sizeof(bytes), &read));
    EXPECT_EQ(read, link);
    EXPECT_FALSE(read.IsNull());
    EXPECT_NE(read, (RoofPartLink{{7, -2, 0}}));
    EXPECT_EQ(RoofPartLink::VersionWord, 0x57570001u);
}

} // namespace
