// A roof plane: its bottom face is the plane through the pivot line at the
// roof's level, rising with the slope on its side (side 1: left of the pivot
// line's direction, side 0: right of it); the thickness is measured square to
// that plane, so the top face lies thickness / cos(slope) higher. The sides
// stand vertically on the plan outline.
#include "model/PlanPrism.h"

#include <cmath>
#include <stdexcept>

namespace hostsim {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

ElementBody RoofBody(const RoofShape& roof) {
    if (!std::isfinite(roof.thickness) || roof.thickness <= 0)
        throw std::invalid_argument("roof: thickness must be positive");
    if (!std::isfinite(roof.level))
        throw std::invalid_argument("roof: level must be finite");
    if (!std::isfinite(roof.slopeAngle) || roof.slopeAngle < 0 || roof.slopeAngle >= kPi / 2)
        throw std::invalid_argument("roof: slopeAngle must lie in [0, pi/2)");
    if (roof.side != 0 && roof.side != 1)
        throw std::invalid_argument("roof: side must be 0 or 1");
    const double dx = roof.pivotEnd.x - roof.pivotBegin.x, dy = roof.pivotEnd.y - roof.pivotBegin.y;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length <= 1e-9 || !std::isfinite(roof.pivotBegin.x) ||
        !std::isfinite(roof.pivotBegin.y))
        throw std::invalid_argument("roof: the pivot line needs two distinct finite points");

    // Unit vector square to the pivot line, towards the rising side.
    const double m = roof.side == 1 ? 1.0 : -1.0;
    const API_Coord up{-dy / length * m, dx / length * m};
    const double rise = std::tan(roof.slopeAngle);
    const double depth = roof.thickness / std::cos(roof.slopeAngle);
    auto bottom = [&](const API_Coord& p) {
        return roof.level +
               rise * ((p.x - roof.pivotBegin.x) * up.x + (p.y - roof.pivotBegin.y) * up.y);
    };
    auto top = [&](const API_Coord& p) { return bottom(p) + depth; };
    const API_Coord3D normal{-up.x * std::sin(roof.slopeAngle), -up.y * std::sin(roof.slopeAngle),
                             std::cos(roof.slopeAngle)};
    return PlanPrism(roof.outline, "roof", top, bottom, normal);
}

} // namespace hostsim
