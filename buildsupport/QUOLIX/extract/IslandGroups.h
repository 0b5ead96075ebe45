// Links between adjacent islands, the group walk over accepted islands and
// the unfolding of each group into the plane of its first island.
#pragma once

#include "IslandSelector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using IslandGroup = std::vector<int32_t>;

// islandOf[t] is the index of the island that holds triangle t.
std::vector<int32_t> IslandOfTriangles(const std::vector<MeshTriangle>& triangles,
                                       const std::vector<Island>& islands);

// Fills island i's links from its triangles' crease neighbours; of several
// edges shared with one island the last found wins.
void BuildIslandLinks(const std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                      const std::vector<int32_t>& islandOf, int32_t i);

// The group walk from root: accepted islands reachable over links, each
// unfolded by the rotations about the shared edges from the root down.
void CollectIslandGroup(int32_t root, const std::vector<MeshTriangle>& triangles,
                        std::vector<Island>& islands, std::size_t& counter,
                        const IslandSelector& selector, IslandGroup& group);

// Finds the next group (its root is the first unvisited accepted island at
// or after from) and appends it; answers the position after the root.
std::size_t NextIslandGroup(const std::vector<MeshTriangle>& triangles,
                            std::vector<Island>& islands, std::size_t& counter,
                            const IslandSelector& selector, std::vector<IslandGroup>& groups,
                            std::size_t from = 0);

// Links, selection and grouping of all islands, groups in the order found.
std::vector<IslandGroup> FindIslandGroups(const std::vector<MeshTriangle>& triangles,
                                          std::vector<Island>& islands,
                                          const IslandSelector& selector);

// Rotation through the origin that takes direction a onto direction b; for
// opposite directions a half turn about fallback (identity when it is zero).
sgCMatrix RotationBetween(SG_POINT a, SG_POINT b, SG_POINT fallback);
