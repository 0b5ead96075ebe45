#include "LayerLoops.h"

#include "Islands.h"

#include <utility>

bool TraceLayerLoops(const std::vector<SG_POINT>& corners, const IslandSelector& selector,
                     const SG_POINT& target, bool tilted, const std::optional<SG_POINT>& origin,
                     std::vector<std::vector<Loop>>& groupLoops) {
    groupLoops.clear();
    // The tolerance comes from every edge; the neighbour search and the
    // islands only need the triangles the selector may take, in their order.
    std::vector<MeshTriangle> triangles;
    if (!MeshFromCorners(corners, CandidateNormals(selector), triangles))
        return false;
    UpdateMeshToleranceFromCorners(corners);
    FindTriangleNeighbours(triangles);
    std::vector<Island> islands = FindIslands(triangles);
    const std::vector<IslandGroup> groups = FindIslandGroups(triangles, islands, selector);
    for (const IslandGroup& group : groups) {
        const FlatGroup flat = FlattenGroup(triangles, islands, group, target, tilted, origin);
        std::vector<Loop> loops;
        if (!TraceBoundaryLoops(flat.triangles, target, flat.origin, loops))
            return false;
        groupLoops.push_back(std::move(loops));
    }
    return true;
}
