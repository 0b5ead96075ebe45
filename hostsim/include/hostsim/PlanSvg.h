// A picture of the floor plan as an SVG document: walls (arcs as arcs) with
// their openings, slabs, roofs (each plane of a multi-plane roof),
// skylights, beams and columns by their footprint, and every object whose
// "et_coords" holds rows, drawn from its position and rotation (a roof
// object's outline foreshortened by its slope, a wall object's as the
// stretch it covers along the wall). One group per story, the current story
// on top and the others faint; each element's label (an object's ID text)
// and a scale bar. Plan y runs up.
#pragma once

#include "hostsim/Model.h"

#include <string>

namespace hostsim {

// One <path> per drawn element, its class naming the kind ("wall", "opening",
// "slab", "roof", "roof-plane", "skylight", "beam", "column", "rf-object")
// and its id the element's label or GUID; openings "opening:<wall>/<k>".
std::string PlanSvg(const Model& model, int16_t currentStory = 0);

} // namespace hostsim
