// Mesh building, triangle neighbours and the partition of the mesh into
// islands of edge-connected triangles with the same normal.
#pragma once

#include "IslandSelector.h"
#include "MeshTriangle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One triangle per three corners, with normals and empty neighbour lists.
// Answers false (and no triangles) when the count does not fit 32-bit
// triangle indices.
bool MeshFromCorners(const std::vector<SG_POINT>& corners, std::vector<MeshTriangle>& triangles);

// The same, keeping only the triangles whose normal candidates takes, in
// their order.
bool MeshFromCorners(const std::vector<SG_POINT>& corners, const CandidateNormals& candidates,
                     std::vector<MeshTriangle>& triangles);

// Merges edges within the edge tolerance and fills every triangle's
// neighbour lists. Edges that only one triangle has get no neighbour.
void FindTriangleNeighbours(std::vector<MeshTriangle>& triangles);

// Adds triangle t and every unvisited triangle coplanar-connected to it to
// island, depth first in neighbour-list order.
void FloodFillIsland(std::vector<MeshTriangle>& triangles, int32_t t, std::vector<int32_t>& island,
                     std::size_t& counter);

// Seeds a new island with the lowest-indexed unvisited triangle at or after
// from, fills and appends it; answers the seed's index.
std::size_t NextIsland(std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                       std::size_t& counter, std::size_t from = 0);

// Partitions all triangles into islands, numbered by their lowest triangle.
std::vector<Island> FindIslands(std::vector<MeshTriangle>& triangles);

void ClearIslandVisited(std::vector<Island>& islands);
