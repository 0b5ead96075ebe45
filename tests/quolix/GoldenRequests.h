// The golden requests: the elements the tests, benchmarks and fuzz corpus
// share. Saved under data/ as <name>.json.
#pragma once

#include "RequestWriter.h"

#include <string>
#include <vector>

namespace quolix_test {

enum class RequestKind { Wall, Slab, Roof };

struct GoldenRequest {
    std::string name;
    RequestKind kind;
    std::string text;
};

// 5 x 0.3 x 3 m, window 1.5 m wide and 1.2 m high, 1.5 m from the start.
inline StraightWall WindowWall() {
    StraightWall w;
    w.openings.push_back({1.5, 1.0, 3.0, 2.2});
    return w;
}

// Both faces lean 10 degrees towards the outside; flipped.
inline StraightWall SlantedWall() {
    StraightWall w;
    w.slant = Degrees(80);
    w.flipped = true;
    return w;
}

// 90 degrees of radius 5 m in 36 facets.
inline CurvedWall QuarterWall() {
    return CurvedWall{};
}

// 10 x 4 m with two holes.
inline Slab HoledSlab() {
    Slab s;
    s.holes = {Rect(2, 1, 3, 2), Rect(6, 1.5, 8, 3)};
    return s;
}

// 30 degrees, baseline along +y so that the plan is turned; a 1 x 1 skylight.
inline RoofPlane SkylightRoof() {
    RoofPlane r;
    r.baseStart = {2, 3};
    r.baseEnd = {2, 8};
    r.length = 5;
    r.slope = 4;
    r.eaveZ = 3;
    r.holes = {Rect(2, 1.5, 3, 2.5)};
    return r;
}

// A U in plan whose two legs reach the layer: two pieces.
inline StraightWall UShapedWall() {
    StraightWall w;
    w.plan = Loop2{{0, 0}, {0, -1.3}, {5, -1.3}, {5, 0}, {4, 0}, {4, -1}, {1, -1}, {1, 0}};
    return w;
}

inline std::vector<GoldenRequest> GoldenRequests() {
    return {
        {"wall_window", RequestKind::Wall, WallRequest(WindowWall())},
        {"wall_slanted", RequestKind::Wall, WallRequest(SlantedWall())},
        {"wall_curved", RequestKind::Wall, WallRequest(QuarterWall())},
        {"slab_holes", RequestKind::Slab, SlabRequest(HoledSlab())},
        {"roof_skylight", RequestKind::Roof, RoofRequest(SkylightRoof())},
        {"wall_u_shape", RequestKind::Wall, WallRequest(UShapedWall())},
    };
}

} // namespace quolix_test
