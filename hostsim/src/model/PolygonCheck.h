// Whether a plan polygon is one a host can hold: no edge crosses or touches
// another (in its own contour or another one), and every hole lies inside
// the outline.
#pragma once

#include "model/ElementShapes.h"

#include <string>

namespace hostsim {

// Empty when the polygon is sound; otherwise what is wrong, naming contours
// and edges as the file numbers them (from 1; edge k runs from vertex k to
// the next), e.g. "contour 1 edge 1 crosses contour 1 edge 3".
std::string PolygonProblem(const PlanPolygon& polygon);

} // namespace hostsim
