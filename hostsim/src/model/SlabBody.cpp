/*
 * Builds a slab as a flat prism. After checking thickness and topLevel, PlanPrism extrudes the
 * outline from topLevel down by thickness, with the top face pointing up.
 */
#include "model/PlanPrism.h"

#include <cmath>
#include <stdexcept>

namespace hostsim {

ElementBody SlabBody(const SlabShape& slab) {
    if (!std::isfinite(slab.thickness) || slab.thickness <= 0)
        throw std::invalid_argument("slab: thickness must be positive");
    if (!std::isfinite(slab.topLevel))
        throw std::invalid_argument("slab: topLevel must be finite");
    return PlanPrism(
        slab.outline, "slab", [&](const API_Coord&) { return slab.topLevel; },
        [&](const API_Coord&) { return slab.topLevel - slab.thickness; }, {0, 0, 1});
}

} // namespace hostsim
