// Bodies of walls, slabs and roofs: closed, oriented outwards, of the
// expected volume, and refused when they cannot be built.
#include "ShapeMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using hostsim::ElementBody;
using hostsim::WallOpening;
using hostsim::WallShape;
using hostsim_test::kPi;

constexpr double kDeg = kPi / 180;

// A straight wall 4 long along x at y = 2, 0.3 thick and 3 high, standing on level 1.5. Its plain
// volume is 4 × 3 × 0.3 = 3.6, and its body must stay between z 1.5 and 4.5.
WallShape Wall(int location = 0, bool flipped = false) {
    WallShape w;
    w.begin = {1, 2};
    w.end = {5, 2};
    w.thickness = 0.3;
    w.height = 3;
    w.baseLevel = 1.5;
    w.refLineLocation = location;
    w.flipped = flipped;
    return w;
}

// Both chords join (5,0) and (0,5) with a quarter-turn arc, so the reference line is a quarter
// circle of radius 5 about the origin: chord 5√2 / (2 sin 45°) = 5. The sign swaps which end is
// the begin.
WallShape Curved(double sign, bool flipped = false) {
    WallShape w = Wall(0, flipped);
    w.begin = sign > 0 ? API_Coord{5, 0} : API_Coord{0, 5};
    w.end = sign > 0 ? API_Coord{0, 5} : API_Coord{5, 0};
    w.arcAngle = sign * kPi / 2;
    return w;
}

// Works on a copy, so the shared base walls are never changed.
WallShape With(WallShape w, const std::function<void(WallShape&)>& change) {
    change(w);
    return w;
}

// These are read as begin, width, sill and height, which is what the volumes below bear out. The
// window takes out 1 × 1.2 × 0.3 = 0.36 and the door takes out 0.9 × 2.1 × 0.3 = 0.567.
const WallOpening kWindow{1.5, 1.0, 0.9, 1.2};
const WallOpening kDoor{0.5, 0.9, 0.0, 2.1};

// A quarter ring 5 .. 5.3 in 18 facets of 5 degrees, 3 high.
const double kFacetedRing = 3 * 18 * 0.5 * (5.3 * 5.3 - 25) * std::sin(5 * kDeg);
const double kFacetedRingInner = 3 * 18 * 0.5 * (25 - 4.7 * 4.7) * std::sin(5 * kDeg);

struct BodyCase {
    const char* name;
    WallShape wall;
    double volume;
    // The Euler characteristic: 2 for a closed solid with no tunnel, dropping by 2 for each hole
    // through it.
    int euler; // 2 without a through-hole, 0 with one
    double tolerance = 1e-9;
};

TEST(ElementBodyTest, WallBodiesAreClosedOutwardAndOfTheirVolume) {
    // With both faces leaning at 80°, the cross section is a parallelogram of height 3 and
    // horizontal width 0.3 / sin 80°.
    const double slanted = 4 * 3 * 0.3 / std::sin(80 * kDeg);
    // The door stands on the base, so it is a notch and the Euler characteristic stays 2, while
    // the window pierces the wall and gives 0. With only the face at 85° leaning, the cross
    // section gains a triangle 0.5 × 3 × 3 / tan 85°. On a curved wall, a width of 1 along radius
    // 5 spans 1/5 rad of the ring, so these cases allow a relative tolerance of 2e-3 for the
    // facets.
    const BodyCase cases[] = {
        {"straight", Wall(), 3.6, 2},
        {"flipped", Wall(0, true), 3.6, 2},
        {"offset", With(Wall(1), [](WallShape& w) { w.refLineOffset = 0.1; }), 3.6, 2},
        {"inside face", Wall(2), 3.6, 2},
        {"core outside face", Wall(3, true), 3.6, 2},
        {"core centre", Wall(4), 3.6, 2},
        {"core inside face", Wall(5, true), 3.6, 2},
        {"window", With(Wall(), [](WallShape& w) { w.openings = {kWindow}; }), 3.6 - 0.36, 0},
        {"door", With(Wall(4), [](WallShape& w) { w.openings = {kDoor}; }), 3.6 - 0.567, 2},
        {"door, window and a notch at the top",
         With(Wall(0, true),
              [](WallShape& w) {
                  // The third opening has sill 2 and height 1, so it reaches the top at 3: a notch
                  // removing 0.5 × 1 × 0.3 = 0.15. Only the window pierces, so the Euler
                  // characteristic is 0.
                  w.openings = {kWindow, kDoor, {3.0, 0.5, 2.0, 1.0}};
              }),
         3.6 - 0.36 - 0.567 - 0.15, 0},
        {"opening up to the top",
         With(Wall(),
              [](WallShape& w) {
                  // Sill 2 plus height 1 reaches the top, so this is a notch, not a hole.
                  w.openings = {{1, 1, 2, 1}};
              }),
         3.6 - 0.3, 2},
        {"opening at the begin",
         With(Wall(),
              [](WallShape& w) {
                  // Beginning at 0 cuts into the wall's end face, so this is also a notch.
                  w.openings = {{0, 1, 1, 1}};
              }),
         3.6 - 0.3, 2},
        {"openings above each other",
         With(Wall(),
              [](WallShape& w) {
                  // The two openings stack at the same begin with a solid band from 1.0 to 1.5
                  // between them, so there are two holes (Euler characteristic −2). Together they
                  // remove 1 × 1 × 0.3.
                  w.openings = {{1, 1, 0.5, 0.5}, {1, 1, 1.5, 0.5}};
              }),
         3.6 - 0.3, -2},
        {"slanted", With(Wall(), [](WallShape& w) { w.slantAlpha = w.slantBeta = 80 * kDeg; }),
         slanted, 2},
        {"slanted, flipped, window",
         With(Wall(2, true),
              [](WallShape& w) {
                  // The window takes the same 1.2 of the 12 face area, so it removes that fraction
                  // of the slanted volume.
                  w.slantAlpha = w.slantBeta = 80 * kDeg;
                  w.openings = {kWindow};
              }),
         slanted * (1 - 1.2 / 12), 0},
        {"faces leaning apart", With(Wall(), [](WallShape& w) { w.slantAlpha = 85 * kDeg; }),
         4 * 3 * 0.3 / std::sin(85 * kDeg) + 4 * 0.5 * 3 * 3 / std::tan(85 * kDeg), 2},
        {"curved left", Curved(1), kFacetedRing, 2},
        {"curved left, flipped", Curved(1, true), kFacetedRingInner, 2},
        {"curved right", Curved(-1), kFacetedRingInner, 2},
        {"curved right, flipped", Curved(-1, true), kFacetedRing, 2},
        {"curved with window", With(Curved(1), [](WallShape& w) { w.openings = {kWindow}; }),
         kFacetedRing - 1.2 * 0.5 * (5.3 * 5.3 - 25) / 5, 0, 2e-3},
        {"curved with door", With(Curved(-1), [](WallShape& w) { w.openings = {kDoor}; }),
         kFacetedRingInner - 2.1 * 0.9 * 0.5 * (25 - 4.7 * 4.7) / 5, 2, 2e-3},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementBody body = hostsim::WallBody(c.wall);
        const hostsim_test::BodyCheck check = hostsim_test::CheckBody(body);
        EXPECT_EQ("", check.fault);
        // The tolerance is relative to the expected volume.
        EXPECT_NEAR(c.volume, check.volume, c.tolerance * c.volume);
        EXPECT_EQ(c.euler, check.euler);
        // No vertex may fall below the base at 1.5 or rise above the top at 3 + 1.5 = 4.5.
        for (const API_Coord3D& v : body.vertices) {
            EXPECT_GE(v.z, 1.5 - 1e-12);
            EXPECT_LE(v.z, 4.5 + 1e-12);
        }
    }
}

// The body's footprint at the base is the plan outline.
TEST(ElementBodyTest, WallBodyStandsOnItsOutline) {
    for (const WallShape& wall : {Wall(1, true), Curved(-1),
                                  With(Wall(), [](WallShape& w) { w.slantAlpha = 70 * kDeg; })}) {
        const hostsim::PlanPolygon outline = hostsim::WallOutline(wall);
        const ElementBody body = hostsim::WallBody(wall);
        // Outline coordinates are numbered from 1, so indexes 1 to 4 are the four plan corners,
        // and each must appear as a vertex at exactly the base level.
        for (int i = 1; i <= 4; ++i) {
            bool found = false;
            for (const API_Coord3D& v : body.vertices)
                found = found ||
                        (std::hypot(v.x - outline.coords[i].x, v.y - outline.coords[i].y) < 1e-9 &&
                         v.z == wall.baseLevel);
            EXPECT_TRUE(found) << "corner " << i;
        }
    }
}

// A straight wall with a window is a box with one hole through both long
// faces and four reveals: no vertex only splits an edge.
TEST(ElementBodyTest, StraightWallWithWindowHasTheSmallestLayout) {
    // The layout is 8 box corners plus 8 window corners, 6 box faces plus 4 reveals, and 12 box
    // edges plus 8 window edges plus 4 reveal edges through the thickness.
    const ElementBody body =
        hostsim::WallBody(With(Wall(), [](WallShape& w) { w.openings = {kWindow}; }));
    EXPECT_EQ(16u, body.vertices.size());
    EXPECT_EQ(10u, body.polygons.size());
    EXPECT_EQ(24u, body.edges.size());
    // Zero entries are counted across the polygons' reference lists. Two are expected, one in each
    // long face that the window pierces.
    int withHole = 0;
    for (const auto& refs : body.polygons)
        withHole += std::count(refs.begin(), refs.end(), 0);
    EXPECT_EQ(2, withHole);
}

TEST(ElementBodyTest, RefusesWallsItCannotBuild) {
    // Each case must throw invalid_argument with a message that contains its word.
    const struct {
        const char* name;
        WallShape wall;
        const char* word;
    } cases[] = {
        {"no height", With(Wall(), [](WallShape& w) { w.height = 0; }), "height"},
        {"overlapping openings",
         With(Wall(),
              [](WallShape& w) {
                  // The second opening begins at 2.0, inside the window's span from 1.5 to 2.5.
                  w.openings = {kWindow, {2.0, 1.0, 1.0, 0.5}};
              }),
         "overlaps"},
        {"touching openings",
         With(Wall(),
              [](WallShape& w) {
                  // The second opening begins at 2.5, exactly where the window ends.
                  w.openings = {kWindow, {2.5, 1.0, 0.9, 0.5}};
              }),
         "touches"},
        {"whole height",
         With(Wall(),
              [](WallShape& w) {
                  // Sill 0 and height 3 span the wall's whole height.
                  w.openings = {{1, 1, 0, 3}};
              }),
         "whole height"},
        {"whole length",
         With(Wall(),
              [](WallShape& w) {
                  w.openings = {{0, 4, 1, 1}};
              }),
         "whole length"},
        {"beyond the end",
         With(Wall(),
              [](WallShape& w) {
                  // 3.5 + 1 ends past the wall's length of 4.
                  w.openings = {{3.5, 1, 1, 1}};
              }),
         "length"},
        {"above the top",
         With(Wall(),
              [](WallShape& w) {
                  // 2.5 + 1 ends above the height of 3.
                  w.openings = {{1, 1, 2.5, 1}};
              }),
         "height"},
        {"no width",
         With(Wall(),
              [](WallShape& w) {
                  w.openings = {{1, 0, 1, 1}};
              }),
         "width"},
        {"NaN sill",
         With(Wall(),
              [](WallShape& w) {
                  w.openings = {{1, 1, std::nan(""), 1}};
              }),
         "finite"},
        {"faces crossing at the top", With(Wall(), [](WallShape& w) { w.slantBeta = 60 * kDeg; }),
         "cross"},
    };
    for (const auto& c : cases) {
        // A wall that is built counts as a failure. Any exception other than invalid_argument
        // escapes the test.
        try {
            hostsim::WallBody(c.wall);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.word))
                << c.name << ": " << e.what();
        }
    }
}

// A memo polygon from plain contours (each closed by repeating its first).
hostsim::PlanPolygon Memo(const std::vector<std::vector<API_Coord>>& contours,
                          std::vector<hostsim::OutlineArc> arcs = {}) {
    // Coordinate 0 is a placeholder and contourEnds starts at 0. Each contour then ends with a
    // repeat of its first point, and its end index points at that repeat: kRectCcw fills 1 to 5
    // and ends at 5.
    hostsim::PlanPolygon p;
    p.coords.push_back({0, 0});
    p.contourEnds.push_back(0);
    for (const auto& c : contours) {
        for (const API_Coord& q : c)
            p.coords.push_back(q);
        p.coords.push_back(c.front());
        p.contourEnds.push_back(int32_t(p.coords.size()) - 1);
    }
    p.arcs = std::move(arcs);
    return p;
}

// The 6 × 4 outline has area 24. kHoleCcw is 1 × 1 and kHoleCw is 2 × 2, so the holes have
// opposite senses.
const std::vector<API_Coord> kRectCcw{{0, 0}, {6, 0}, {6, 4}, {0, 4}};
const std::vector<API_Coord> kRectCw{{0, 0}, {0, 4}, {6, 4}, {6, 0}};
const std::vector<API_Coord> kHoleCcw{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
const std::vector<API_Coord> kHoleCw{{3, 1}, {3, 3}, {5, 3}, {5, 1}};

TEST(ElementBodyTest, SlabBodiesAreTheirOutlineExtruded) {
    // The outline's bottom side bulges out by a half circle of radius 3, in
    // 36 facets.
    const double facetedHalfDisc = 36 * 0.5 * 9 * std::sin(kPi / 36);
    const struct {
        const char* name;
        hostsim::PlanPolygon outline;
        double area;
        int euler;
    } cases[] = {
        {"counter-clockwise", Memo({kRectCcw}), 24, 2},
        {"clockwise", Memo({kRectCw}), 24, 2},
        {"two holes in either sense", Memo({kRectCw, kHoleCcw, kHoleCw}), 24 - 1 - 4, -2},
        {"arc", Memo({kRectCcw}, {{1, 2, kPi}}), 24 + facetedHalfDisc, 2},
        {"arc of a clockwise outline", Memo({kRectCw}, {{4, 5, -kPi}}), 24 + facetedHalfDisc, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::SlabShape slab;
        slab.outline = c.outline;
        slab.topLevel = 3.2;
        slab.thickness = 0.25;
        const ElementBody body = hostsim::SlabBody(slab);
        const hostsim_test::BodyCheck check = hostsim_test::CheckBody(body);
        EXPECT_EQ("", check.fault);
        // The volume is the plan area times 0.25, and every vertex lies on the top at 3.2 or on
        // the bottom at 3.2 − 0.25 = 2.95.
        EXPECT_NEAR(c.area * 0.25, check.volume, 1e-9);
        EXPECT_EQ(c.euler, check.euler);
        for (const API_Coord3D& v : body.vertices)
            EXPECT_TRUE(std::fabs(v.z - 3.2) < 1e-12 || std::fabs(v.z - 2.95) < 1e-12) << v.z;
    }
}

TEST(ElementBodyTest, RoofBodiesStandOnTheirPivotLine) {
    const double slope = 30 * kDeg;
    const struct {
        const char* name;
        int side;
        API_Coord pivotBegin, pivotEnd;
        double rise; // dz / dy of the top face
    } cases[] = {
        {"rising left", 1, {0, 0}, {6, 0}, std::tan(slope)},
        {"rising right", 0, {0, 0}, {6, 0}, -std::tan(slope)},
        {"pivot reversed, rising left", 1, {6, 0}, {0, 0}, -std::tan(slope)},
        {"pivot reversed, rising right", 0, {6, 0}, {0, 0}, std::tan(slope)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::RoofShape roof;
        // The outline minus the 1 × 1 hole gives area 23. The pivot runs along y = 0, so the
        // bottom face is z = 2.5 + rise × y.
        roof.outline = Memo({kRectCw, kHoleCcw});
        roof.pivotBegin = c.pivotBegin;
        roof.pivotEnd = c.pivotEnd;
        roof.slopeAngle = slope;
        roof.side = c.side;
        roof.level = 2.5;
        roof.thickness = 0.2;
        const ElementBody body = hostsim::RoofBody(roof);
        const hostsim_test::BodyCheck check = hostsim_test::CheckBody(body);
        EXPECT_EQ("", check.fault);
        // A thickness of 0.2 measured across the slope is 0.2 / cos 30° vertically, and that is
        // the volume per unit of plan area.
        EXPECT_NEAR(23 * 0.2 / std::cos(slope), check.volume, 1e-9);
        EXPECT_EQ(0, check.euler);
        int onPlane = 0;
        // The pivot line lies on the bottom face at the roof's level.
        for (const API_Coord3D& v : body.vertices) {
            const double bottom = 2.5 + c.rise * v.y;
            if (std::fabs(v.z - bottom) < 1e-9)
                ++onPlane;
            else
                EXPECT_NEAR(bottom + 0.2 / std::cos(slope), v.z, 1e-9);
        }
        // Only the 4 outer and 4 hole corners of the bottom face lie on the pivot plane. Every
        // other vertex lies one vertical thickness above it.
        EXPECT_EQ(8, onPlane);
        // The top face's normal leans away from the rising side.
        bool top = false;
        // The top face's unit normal has z equal to cos of the slope, and its y part is opposite
        // in sign to the rise.
        for (const API_Coord3D& n : body.normals)
            top = top || (std::fabs(n.z - std::cos(slope)) < 1e-9 &&
                          std::fabs(n.y + (c.rise > 0 ? 1 : -1) * std::sin(slope)) < 1e-9);
        EXPECT_TRUE(top);
    }
}

TEST(ElementBodyTest, RefusesOutlinesItCannotBuild) {
    // The last coordinate no longer repeats the first point, so the contour is not closed.
    hostsim::PlanPolygon open = Memo({kRectCcw});
    open.coords.back() = {0, 1};
    hostsim::PlanPolygon beyond = Memo({kRectCcw});
    // The contour end 9 points past the six coordinates.
    beyond.contourEnds.back() = 9;
    const struct {
        const char* name;
        hostsim::PlanPolygon outline;
        const char* word;
    } cases[] = {
        {"not closed", open, "first point"},
        {"ends beyond the coordinates", beyond, "beyond"},
        {"no contour", hostsim::PlanPolygon{{{0, 0}}, {0}, {}}, "at least one"},
        {"two corners", Memo({{{0, 0}, {1, 0}}}), "three"},
        {"no area", Memo({{{0, 0}, {1, 0}, {2, 0}}}), "no area"},
        {"arc across contours", Memo({kRectCcw, kHoleCcw}, {{5, 6, 1}}), "arc"},
        {"arc skipping a corner", Memo({kRectCcw}, {{1, 3, 1}}), "arc"},
        {"NaN corner", Memo({{{0, 0}, {1, 0}, {1, std::nan("")}}}), "finite"},
    };
    for (const auto& c : cases) {
        hostsim::SlabShape slab;
        slab.outline = c.outline;
        slab.thickness = 0.2;
        try {
            hostsim::SlabBody(slab);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.word))
                << c.name << ": " << e.what();
        }
    }
    // A vertical slope (π/2) and then a pivot of zero length must each be refused.
    hostsim::RoofShape roof;
    roof.outline = Memo({kRectCcw});
    roof.pivotEnd = {1, 0};
    roof.thickness = 0.2;
    roof.slopeAngle = kPi / 2;
    EXPECT_THROW(hostsim::RoofBody(roof), std::invalid_argument);
    roof.slopeAngle = 0.5;
    roof.pivotEnd = roof.pivotBegin;
    EXPECT_THROW(hostsim::RoofBody(roof), std::invalid_argument);
}

} // namespace

namespace {

// Random walls of every kind with openings anywhere they may lie (in slots
// of their own along the wall, touching the base, the top or an end or not):
// every body is closed and outward, a straight one of its exact volume.
TEST(ElementBodyTest, RandomWallsAreClosed) {
    // The fixed seed gives the same 300 walls on every run, so a failure can be reproduced by its
    // index.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 300; ++n) {
        WallShape w;
        w.begin = {unit(random) * 10 - 5, unit(random) * 10 - 5};
        const double direction = unit(random) * 2 * kPi, length = 1 + unit(random) * 6;
        w.end = {w.begin.x + length * std::cos(direction),
                 w.begin.y + length * std::sin(direction)};
        w.thickness = 0.1 + unit(random) * 0.4;
        w.height = 2 + unit(random) * 2;
        w.baseLevel = unit(random) * 4 - 2;
        // Picks one of the six reference line locations, 0 to 5.
        w.refLineLocation = int(unit(random) * 6);
        w.refLineOffset = unit(random) * w.thickness;
        w.flipped = unit(random) < 0.5;
        const bool curved = unit(random) < 0.4;
        if (curved)
            w.arcAngle = (unit(random) < 0.5 ? -1 : 1) * (0.2 + unit(random) * 2.5);
        else if (unit(random) < 0.3)
            w.slantAlpha = w.slantBeta = (75 + unit(random) * 30) * kDeg;
        // Openings are measured along the wall. For an arc, that length is the radius, chord / (2
        // sin(|θ|/2)), times |θ|.
        const double along =
            curved ? length / (2 * std::sin(std::fabs(w.arcAngle) / 2)) * std::fabs(w.arcAngle)
                   : length;
        // Each of 1 to 4 equal slots holds at most one opening, so openings never overlap or
        // touch. About 30% of slots are left empty.
        const int slots = 1 + int(unit(random) * 4);
        double removed = 0;
        int throughHoles = 0;
        for (int s = 0; s < slots; ++s) {
            if (unit(random) < 0.3)
                continue;
            const double slot = along / slots;
            WallOpening o;
            // The first slot may start exactly at the wall's begin, and the last may reach its
            // end, so end notches are also generated.
            o.begin = s * slot + (unit(random) < 0.2 && s == 0 ? 0 : slot * 0.1);
            o.width = s * slot + slot * (unit(random) < 0.2 && s == slots - 1 ? 1 : 0.9) - o.begin;
            const double kind = unit(random);
            // Below 0.3, the opening stands on the base. Above 0.7, it reaches the top. These two
            // ranges never meet, so no opening spans the whole height.
            o.sill = kind < 0.3 ? 0 : w.height * (0.1 + 0.3 * unit(random));
            o.height = kind > 0.7 ? w.height - o.sill : w.height * (0.1 + 0.4 * unit(random));
            // An opening that spans the whole length would be refused, so it is skipped.
            if (o.begin <= 0 && o.begin + o.width >= along)
                continue;
            w.openings.push_back(o);
            removed += o.width * o.height;
            // Only an opening that touches none of the base, the top or either end is a hole
            // through the wall, and each such hole lowers the Euler characteristic by 2.
            const bool inside = o.begin > 0 && o.begin + o.width < along - 1e-9 && o.sill > 0 &&
                                o.sill + o.height < w.height - 1e-9;
            throughHoles += inside ? 1 : 0;
        }
        SCOPED_TRACE(n);
        const hostsim_test::BodyCheck check = hostsim_test::CheckBody(hostsim::WallBody(w));
        ASSERT_EQ("", check.fault);
        EXPECT_EQ(2 - 2 * throughHoles, check.euler);
        EXPECT_GT(check.volume, 0);
        // Only straight walls are checked for exact volume, because facets make curved volumes
        // approximate.
        if (!curved)
            EXPECT_NEAR((along * w.height - removed) * w.thickness / std::sin(w.slantAlpha),
                        check.volume, 1e-9);
    }
}

} // namespace
