// Where a reinforcement object lies on a slab or a roof plane: its position,
// rotation, elevation and outline in its own frame, worked out from the
// element's record and its memo polygon. Shared by creation, the roof-plane
// converters and the update.
#pragma once

#include "GS/Array.h"
#include "generation/PolygonWithHoles.h"

struct ObjectPlacement {
    API_Coord pos{0, 0};
    double angle = 0.0;
    double level = 0.0; // relative to the element's story
    double thickness = 0.0;
    double ironAngleY = 0.0;
    PolygonWithHoles outline;
    GS::Array<double> flags; // per outline vertex (slabs write them)
};

// The slab's top elevation: the level of its reference plane plus that
// plane's offset from the top.
double SlabTopLevel(const API_SlabType& slab);

// A slab: position at memo coordinate 1, rotation along the outline's first
// edge (after the outline is made counter-clockwise), elevation at its top.
// False when the memo holds no polygon or cannot be read against the slab's
// counts.
bool PlaceOnSlab(const API_SlabType& slab, const HostElementMemo& memo, ObjectPlacement* out);

// A single-plane roof or one plane of a multi-plane roof: position at memo
// coordinate 1, rotation along the pivot line, the outline measured in the
// roof plane, elevation on the plane's underside at the position. The memo's
// polygon has the given counts (the roof's own, or those of an outline made
// from it). False when the memo holds no polygon or cannot be read against
// the counts.
bool PlaceOnRoof(const API_RoofType& roof, const API_Polygon& counts, const HostElementMemo& memo,
                 ObjectPlacement* out);
