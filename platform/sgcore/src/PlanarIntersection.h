// Boolean intersection of planar polyhedra when one of them is convex: the
// other is cut by the convex one's face planes. Answers Unsupported for any
// case it cannot settle with certainty, so that the caller takes the general
// path.
#pragma once

#include "DeferredShape.h"
#include "PolyMesh.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace sgkernel {

enum class PlanarOutcome { Done, Empty, Unsupported };

// Fills pieces with one solid per separate part of the common volume.
PlanarOutcome IntersectPlanar(const TopoDS_Shape& a, const TopoDS_Shape& b,
                              std::vector<TopoDS_Shape>& pieces);

// The same, taking the operands' meshes as MeshFromShape reads them where
// known (null: read from the shape), and giving each piece's mesh as
// MeshFromShape would read it from the piece (no faces when unknown).
PlanarOutcome IntersectPlanar(const DeferredShape& a, const PolyMesh* meshA, const DeferredShape& b,
                              const PolyMesh* meshB, std::vector<DeferredShape>& pieces,
                              std::vector<PolyMesh>& pieceMeshes);

// Whether sgBoolean::Intersection tries IntersectPlanar first (default true).
// For tests that compare both paths.
void SetPlanarIntersectionEnabled(bool enabled);
bool PlanarIntersectionEnabled();

} // namespace sgkernel
