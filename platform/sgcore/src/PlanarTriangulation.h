// Triangle record of a solid bounded by planar faces with straight edges,
// made without the general mesher: each face's outline and holes are clipped
// into triangles on their own corners.
#pragma once

#include "PolyMesh.h"
#include "sgCore.h"

#include <TopoDS_Shape.hxx>

namespace sgkernel {

// Fills record with the triangles of every face of mesh, in face order, each
// counter-clockwise about the face's outward normal, normals the face's. False
// when a face cannot be clipped cleanly (record unspecified).
bool TriangulateMeshFaces(const PolyMesh& mesh, SG_ALL_TRIANGLES& record);

// The same for a shape; false also for a shape that is not a closed solid of
// planar faces with straight edges.
bool TriangulatePlanar(const TopoDS_Shape& shape, SG_ALL_TRIANGLES& record);

} // namespace sgkernel
