// Plain shapes of the host elements that have a plan outline and a 3D body,
// and the outlines and bodies the stand-in host makes from them. Lengths in
// metres, angles in radians, plan coordinates in the project's frame.
//
// Walls. The reference line runs from begin to end, straight or (arcAngle
// != 0) an arc turning by arcAngle, counter-clockwise when positive, its
// centre left of the chord. Across the wall, u is the distance to the right
// of the reference line (looking from begin to end). The outside face lies
// at u = -f and the thickness runs from it to the right, so the inside face
// lies at u = t - f; a flipped wall is the mirror image (every u becomes -u).
// f is WallOffsetFromOutside. Without flip the outside face is thus the left
// face, the inside face the right one.
// Slanted walls: the faces are planes at slantAlpha (outside face) and
// slantBeta (inside face) from the horizontal, leaning towards the outside
// as they rise; t is measured square to the outside face, so at the base
// the inside face lies t / sin(slantAlpha) beyond the outside face. The
// height is vertical, and the plan outline is the footprint at the base.
// Plan outline: one contour of four corners, counter-clockwise, starting at
// the corner at the begin point on the right face: c1 right face at begin,
// c2 right face at end, c3 left face at end, c4 left face at begin. In a
// curved wall c1 -> c2 is an arc of arcAngle and c3 -> c4 one of -arcAngle,
// both about the reference line's centre; the end caps are straight.
//
// Invalid shapes (a wall without length or thickness, a radius that does
// not stay positive, an opening outside the wall, openings that overlap
// or touch, non-finite values, ...) throw std::invalid_argument naming the
// field.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/ElementGeometry.h"

#include <cstdint>
#include <vector>

namespace hostsim {

struct WallShape {
    API_Coord begin{0, 0};
    API_Coord end{0, 0};
    double arcAngle = 0.0; // signed; 0 for a straight wall
    double thickness = 0.0;
    bool flipped = false;
    // Where the reference line lies across the wall: 0 outside face, 1
    // refLineOffset inside the outside face, 2 inside face, 3 the core's
    // outside face, 4 the core's centre, 5 the core's inside face.
    int32_t refLineLocation = 0;
    double refLineOffset = 0.0; // offset of the reference line from the outside face (location 1)
    // The core skin: its outside face's distance from the wall's outside
    // face and its width; a width of 0 makes the whole thickness the core.
    double coreOffset = 0.0;
    double coreThickness = 0.0;
    double height = 0.0;
    double baseLevel = 0.0;                 // absolute level of the wall's base
    double slantAlpha = 1.5707963267948966; // pi/2: vertical
    double slantBeta = 1.5707963267948966;
    std::vector<WallOpening> openings;
};

struct SlabShape {
    PlanPolygon outline;
    double topLevel = 0.0; // absolute level of the top face
    double thickness = 0.0;
};

// A roof plane: the bottom face is the plane through the pivot line at level;
// the thickness is measured square to that plane (the top face lies
// thickness / cos(slopeAngle) higher); the sides stand vertically on the plan
// outline. slopeAngle lies in [0, pi/2).
struct RoofShape {
    PlanPolygon outline;
    API_Coord pivotBegin{0, 0}; // the pivot (base) line
    API_Coord pivotEnd{0, 0};
    double slopeAngle = 0.0;
    int32_t side = 1;   // 1: rises to the left of pivotBegin -> pivotEnd, 0: to the right
    double level = 0.0; // absolute level of the pivot line
    double thickness = 0.0;
};

// Facets used for one full turn of an arc; an arc of any angle has at least
// one. A curved wall's long faces are cut the same way, plus at the jambs of
// its openings.
constexpr int kArcFacetsPerTurn = 72;

// Distance of the reference line from the outside face at the base (the
// host's "offset from outside"), from refLineLocation; may be negative or
// beyond the thickness for location 1.
double WallOffsetFromOutside(const WallShape& wall);

PlanPolygon WallOutline(const WallShape& wall);
ElementBody WallBody(const WallShape& wall);
ElementBody SlabBody(const SlabShape& slab);
ElementBody RoofBody(const RoofShape& roof);

} // namespace hostsim
