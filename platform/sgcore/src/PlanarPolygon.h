// Planar polygon with holes, the common form of faces, extrusion caps and sides.
#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <vector>

namespace sgkernel {

// Points closer than this are one point: line ends, contour joins, shared vertices.
constexpr double kJoinTolerance = 1e-6;
// Largest distance of a face's point from the face's plane.
constexpr double kPlanarTolerance = 1e-5;
// Smallest tolerance given to the kernel's vertices and edges.
constexpr double kShapeTolerance = 1e-7;
// A closed shell enclosing no more than this (cubic metres) is no solid.
constexpr double kMinVolume = 1e-12;

using Loop = std::vector<gp_Pnt>;

struct PlanarPolygon {
    // loops[0] is the outline, counter-clockwise about normal; the others are
    // holes, clockwise about normal. No loop repeats its first point.
    std::vector<Loop> loops;
    gp_Dir normal;
    // Largest distance of a point from the plane through loops[0][0].
    double deviation = 0.0;
};

// Twice the vector area of a closed loop (Newell), taken about its first point.
gp_XYZ LoopAreaVector(const Loop& loop);

// Drops repeated consecutive points (also the last against the first).
void RemoveRepeatedPoints(Loop& loop);

// Builds a planar polygon from an outline and holes in any running direction.
// Answers an SG_ERROR_CODE; SG_ER_SUCCESS fills out.
int MakePlanarPolygon(Loop outline, std::vector<Loop> holes, PlanarPolygon& out);

} // namespace sgkernel
