// Random requests of every element kind from fixed seeds: straight walls with
// openings anywhere (turned, slanted, flipped), curved walls of any sweep and
// facet count, slabs with holes, roof planes with skylights.
#pragma once

#include "../common/PortableRandom.h"
#include "GoldenRequests.h"

#include <cstdint>
#include <string>

namespace quolix_test {

// Portable generator: the same numbers with every standard library.
using RandomSource = testcommon::PortableRandom;

// Pairs a request text with the export it is meant for; the name carries the seed so that a
// failing case can be rebuilt.
struct RandomRequest {
    std::string name;
    RequestKind kind;
    std::string text;
};

// Openings in a row along [0, length] x [0, height], apart from each other;
// some touch the wall's foot.
inline std::vector<Opening> RandomOpenings(RandomSource& r, double length, double height) {
    std::vector<Opening> openings;
    // With no openings, the slot division below would divide by zero, so return early.
    const int count = r.Int(0, 4);
    if (count == 0)
        return openings;
    // Each opening stays inside its own slot of width length / count. For length 8 and count 4 the
    // slot is 2; opening 1 starts between 2.1 and 2.6 and is 0.4 to 1.2 wide, so it ends by 3.8
    // and never reaches the next slot.
    const double slot = length / count;
    for (int i = 0; i < count; ++i) {
        // A skipped slot leaves a plain stretch of wall.
        if (r.Chance(0.2))
            continue;
        const double u0 = i * slot + r.Uniform(0.05, 0.3) * slot;
        const double u1 = u0 + r.Uniform(0.2, 0.6) * slot;
        // An opening with z0 at 0 touches the wall's foot; z1 stays below 0.9 of the height.
        const double z0 = r.Chance(0.3) ? 0.0 : r.Uniform(0.1, 0.4) * height;
        const double z1 = z0 + r.Uniform(0.2, 0.5) * height;
        openings.push_back({u0, z0, u1, z1});
    }
    return openings;
}

inline RandomRequest RandomStraightWall(std::uint64_t seed) {
    RandomSource r(seed);
    StraightWall w;
    w.start = {r.Uniform(-20, 20), r.Uniform(-20, 20)};
    // A direction of zero keeps some walls on the plan's axis.
    w.direction = r.Chance(0.3) ? 0.0 : r.Uniform(-kPi, kPi);
    w.length = r.Uniform(1, 12);
    w.thickness = r.Uniform(0.15, 0.5);
    w.height = r.Uniform(2, 4);
    w.baseZ = r.Uniform(-1, 3);
    w.flipped = r.Chance(0.5);
    // A slanted wall is given no openings; the two branches exclude each other.
    if (r.Chance(0.3))
        w.slant = Degrees(r.Uniform(75, 105));
    else
        w.openings = RandomOpenings(r, w.length, w.height);
    return {"straight " + std::to_string(seed), RequestKind::Wall, WallRequest(w)};
}

inline RandomRequest RandomCurvedWall(std::uint64_t seed) {
    RandomSource r(seed);
    CurvedWall w;
    w.centre = {r.Uniform(-20, 20), r.Uniform(-20, 20)};
    w.radius = r.Uniform(2, 12);
    w.thickness = r.Uniform(0.15, 0.5);
    w.height = r.Uniform(2, 4);
    w.baseZ = r.Uniform(-1, 3);
    w.startAngle = r.Uniform(-kPi, kPi);
    // The sweep of 20 to 300 degrees is added to the start angle, so endAngle may pass pi.
    w.endAngle = w.startAngle + Degrees(r.Uniform(20, 300));
    w.facets = r.Int(3, 90);
    // The thickness is at least 0.15, so the upper bound is at least 0.10 and stays above the
    // lower bound of 0.02.
    const double depth = r.Uniform(0.02, w.thickness - 0.05);
    w.startDepth = depth;
    // The end depth is at least the start depth and is capped at the thickness.
    w.endDepth = std::min(w.thickness, depth + r.Uniform(0.02, 0.2));
    return {"curved " + std::to_string(seed), RequestKind::Wall, WallRequest(w)};
}

inline RandomRequest RandomSlab(std::uint64_t seed) {
    RandomSource r(seed);
    Slab s;
    const double u0 = r.Uniform(-10, 10), v0 = r.Uniform(-10, 10);
    const double w = r.Uniform(2, 12), h = r.Uniform(2, 8);
    s.outline = Rect(u0, v0, u0 + w, v0 + h);
    const int holes = r.Int(0, 4);
    // When holes is 0 this loop does not run, so the division by holes never happens with a zero
    // divisor.
    for (int i = 0; i < holes; ++i) {
        // Hole i lies in column i of width w / holes: it starts 0.1 to 0.3 into the column and is
        // 0.2 to 0.6 wide, so it ends by 0.9 of the column. In v it ends by 0.9 of h.
        const double a = u0 + (i + r.Uniform(0.1, 0.3)) * w / holes;
        const double b = v0 + r.Uniform(0.1, 0.5) * h;
        s.holes.push_back(
            Rect(a, b, a + r.Uniform(0.2, 0.6) * w / holes, b + r.Uniform(0.1, 0.4) * h));
    }
    s.baseZ = r.Uniform(-2, 6);
    s.thickness = r.Uniform(0.15, 0.4);
    return {"slab " + std::to_string(seed), RequestKind::Slab, SlabRequest(s)};
}

inline RandomRequest RandomRoof(std::uint64_t seed) {
    RandomSource r(seed);
    RoofPlane roof;
    roof.baseStart = {r.Uniform(-10, 10), r.Uniform(-10, 10)};
    // The baseline is turned and sized at random; its end is derived from the start.
    const double turn = r.Uniform(-kPi, kPi), run = r.Uniform(3, 10);
    roof.baseEnd = {roof.baseStart.u + run * std::cos(turn),
                    roof.baseStart.v + run * std::sin(turn)};
    roof.pitch = Degrees(r.Uniform(10, 60));
    roof.possign = r.Chance(0.5);
    roof.eaveZ = r.Uniform(-2, 5);
    // The plane's length along the baseline equals the baseline's run.
    roof.length = run;
    roof.slope = r.Uniform(2, 6);
    if (r.Chance(0.7)) {
        // The skylight starts by 0.6 and spans at most 0.3 of each side, so it stays inside the
        // roof rectangle.
        const double a = r.Uniform(0.1, 0.6) * roof.length, b = r.Uniform(0.1, 0.6) * roof.slope;
        roof.holes = {Rect(a, b, a + r.Uniform(0.1, 0.3) * roof.length,
                           b + r.Uniform(0.1, 0.3) * roof.slope)};
    }
    return {"roof " + std::to_string(seed), RequestKind::Roof, RoofRequest(roof)};
}

} // namespace quolix_test
