// Cuts an indexed planar polyhedron by a half-space and closes the cut.
#pragma once

#include "PolyMesh.h"

namespace sgkernel {

enum class ClipOutcome {
    Kept,      // the solid lies inside (or on) the half-space
    Cut,       // part was cut away and the cut closed by new faces
    Empty,     // nothing of the solid lies inside the half-space
    Degenerate // a vertex lies on the plane, or the cut is not clean: no answer
};

// Keeps the part of mesh where normal . x <= offset (normal unit length).
ClipOutcome ClipByPlane(PolyMesh& mesh, const gp_XYZ& normal, double offset);

} // namespace sgkernel
