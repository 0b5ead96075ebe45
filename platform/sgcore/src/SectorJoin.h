// Joins the parts of one solid cut out sector by sector back into one mesh.
#pragma once

#include "PlaneClip.h"
#include "PolyMesh.h"

#include <vector>

namespace sgkernel {

// Welds the parts' points, drops the faces on the planes between sectors
// (origin internalFrom or more), merges the parts of each face (same origin)
// along their shared edges, and leaves out the points that the planes between
// sectors put on edges. False when the parts do not fit together cleanly.
bool JoinSectorParts(const std::vector<PolyMesh>& parts, int internalFrom,
                     const std::vector<HalfSpace>& between, PolyMesh& out);

} // namespace sgkernel
