// A picture of the floor plan as an SVG document: walls, slabs, roofs (each
// plane of a multi-plane roof), skylights, and every object that carries an
// "et_coords" holds rows, drawn from its position and rotation (a roof
// object's outline foreshortened by its slope, a wall object's as the
// stretch it covers along the wall). Plan y runs up.
#pragma once

#include "hostsim/Model.h"

#include <string>

namespace hostsim {

// One <path> per drawn element, its class naming the kind ("wall", "slab",
// "roof", "roof-plane", "skylight", "rf-object") and its id the element's
// label or GUID.
std::string PlanSvg(const Model& model);

} // namespace hostsim
