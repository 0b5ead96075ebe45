// Boolean intersection of planar polyhedra when one of them is convex: the
// other is cut by the convex one's face planes. Answers Unsupported for any
// case it cannot settle with certainty, so that the caller takes the general
// path.
#pragma once

#include <TopoDS_Shape.hxx>

#include <vector>

namespace sgkernel {

enum class PlanarOutcome { Done, Empty, Unsupported };

// Fills pieces with one solid per separate part of the common volume.
PlanarOutcome IntersectPlanar(const TopoDS_Shape& a, const TopoDS_Shape& b,
                              std::vector<TopoDS_Shape>& pieces);

// Whether sgBoolean::Intersection tries IntersectPlanar first (default true).
// For tests that compare both paths.
void SetPlanarIntersectionEnabled(bool enabled);
bool PlanarIntersectionEnabled();

} // namespace sgkernel
