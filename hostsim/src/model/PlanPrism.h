// A body over a plan polygon: every plan point has a top and a bottom level
// (planes, so the faces stay planar); the sides are vertical.
#pragma once

#include "model/BodyBuilder.h"

#include <functional>

namespace hostsim {

ElementBody PlanPrism(const PlanPolygon& outline, const char* element,
                      const std::function<double(const API_Coord&)>& top,
                      const std::function<double(const API_Coord&)>& bottom,
                      const API_Coord3D& topOutward);

} // namespace hostsim
