// Cuts an indexed planar polyhedron by a half-space and closes the cut.
#pragma once

#include "ClipScratch.h"
#include "PolyMesh.h"

#include <vector>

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

// The numbers the points of a compacted mesh had before (see CompactMesh):
// the order of a cut's caps follows the point numbers, so that clips of the
// compacted mesh close their cuts as clips of the whole one would.
struct PointNumbering {
    // Ascending: the earlier number of each point that was kept.
    const std::vector<int>* kept = nullptr;
    // The points the mesh had; points made later follow on from there.
    int count = 0;
};

// The same working in scratch, which a run of clips shares; numbering, when
// given, tells the earlier numbers of mesh's (or source's) points.
ClipOutcome ClipByPlane(PolyMesh& mesh, const HalfSpace& half, ClipScratch& scratch,
                        const PointNumbering* numbering = nullptr);
ClipOutcome ClipByPlane(const PolyMesh& source, PolyMesh& mesh, const HalfSpace& half,
                        ClipScratch& scratch, const PointNumbering* numbering = nullptr);

} // namespace sgkernel
