// Splits a non-convex prism into convex sectors, each given by its planes.
#pragma once

#include "PlaneClip.h"
#include "PolyMesh.h"

#include <vector>

namespace sgkernel {

struct PrismSectors {
    // The planes of each sector. A plane from a face of the prism carries that
    // face's origin plus originBase; a plane between two sectors carries
    // internalFrom or more.
    std::vector<std::vector<HalfSpace>> sectors;
    int internalFrom = 0;
    // The planes between neighbouring sectors.
    std::vector<HalfSpace> between;
    // The corners of each sector on the top face; every plane of a sector
    // runs along the extrusion, so these bound it across.
    std::vector<std::vector<gp_XYZ>> corners;
};

// Succeeds for an extruded polygon of 2m corners whose corners i and 2m-1-i
// (counted from some corner) join it into convex quadrilaterals: a band that
// follows an arc.
bool SplitPrism(const PolyMesh& prism, int originBase, PrismSectors& out);

} // namespace sgkernel
