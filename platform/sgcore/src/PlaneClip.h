// Cuts an indexed planar polyhedron by a half-space and closes the cut.
#pragma once

#include "ClipScratch.h"
#include "PolyMesh.h"

namespace sgkernel {

// The points where normal . x <= offset.
struct HalfSpace {
    gp_XYZ normal; // unit length
    double offset;
    int origin = -1; // given to the faces that close a cut
};

// The half-space behind face of mesh; origin is originBase plus the face's origin.
HalfSpace FacePlane(const PolyMesh& mesh, const MeshFace& face, int originBase);

enum class ClipOutcome {
    Kept,      // the solid lies inside (or on) the half-space
    Cut,       // part was cut away and the cut closed by new faces
    Empty,     // nothing of the solid lies inside the half-space
    Degenerate // a vertex lies on the plane, or the cut is not clean: no answer
};

// Keeps the part of mesh inside the half-space and closes the cut. Leaves
// mesh as it was when the answer is Degenerate.
ClipOutcome ClipByPlane(PolyMesh& mesh, const HalfSpace& half);

// The same on a copy of source made into mesh; faces cut away are never
// copied.
ClipOutcome ClipByPlane(const PolyMesh& source, PolyMesh& mesh, const HalfSpace& half);

// The same working in scratch, which a run of clips shares.
ClipOutcome ClipByPlane(PolyMesh& mesh, const HalfSpace& half, ClipScratch& scratch);
ClipOutcome ClipByPlane(const PolyMesh& source, PolyMesh& mesh, const HalfSpace& half,
                        ClipScratch& scratch);

} // namespace sgkernel
