// Slab request routine: the bottom faces of a horizontal layer a given depth
// below the slab's top.
#pragma once

#include "KernelPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quolix {

// Horizontal layer box over the plan of the vertices (1 to spare on every
// side), from z_max - endDepth up to z_max - startDepth, after the defaults.
struct SlabBox {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMax = 0;
    double startDepth = 0, endDepth = 0;
    SG_POINT corners[4]; // at the height z_max - endDepth
    SG_POINT sweep;
};
SlabBox SlabLayerBox(const std::vector<SG_POINT>& vertices, double startDepth, double endDepth);

int32_t BuildSlabPolygons(std::string_view request, std::string& answer);

} // namespace quolix
