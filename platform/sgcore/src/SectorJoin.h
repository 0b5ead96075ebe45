// Joins the parts of one solid cut out sector by sector back into one mesh.
#pragma once

#include "PlaneClip.h"
#include "PolyMesh.h"
#include "VertexPool.h"

#include <vector>

namespace sgkernel {

// JoinSectorParts taking the parts one at a time, so that each can be
// dropped (or its mesh reused) once added.
class SectorJoiner {
  public:
    explicit SectorJoiner(int internalFrom) : internalFrom_(internalFrom) {}
    // False when the part does not fit; the joiner is then of no more use.
    bool Add(const PolyMesh& part);
    std::size_t PartCount() const { return parts_; }
    // The joined mesh of the parts added so far.
    bool Finish(const std::vector<HalfSpace>& between, PolyMesh& out);

  private:
    struct FaceGroup {
        gp_XYZ normal;
        std::vector<MeshLoop> loops; // every loop of every part
        std::size_t parts = 0;
    };
    int internalFrom_;
    std::size_t parts_ = 0;
    VertexPool pool_;
    std::vector<FaceGroup> groups_; // by origin; those of no parts are unused
    std::vector<int> welded_;
};

// Welds the parts' points, drops the faces on the planes between sectors
// (origin internalFrom or more), merges the parts of each face (same origin)
// along their shared edges, and leaves out the points that the planes between
// sectors put on edges. False when the parts do not fit together cleanly.
bool JoinSectorParts(const std::vector<PolyMesh>& parts, int internalFrom,
                     const std::vector<HalfSpace>& between, PolyMesh& out);

} // namespace sgkernel
