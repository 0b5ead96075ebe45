// The kernel-free part of the extraction: from the corners of a piece's
// triangles to the loops of every accepted group.
#pragma once

#include "BoundaryLoops.h"

#include <optional>
#include <vector>

// Builds the mesh (setting the mesh tolerances), its islands and groups, and
// traces each group's loops, groups in the order found. Answers false when
// the mesh is too large or a group's boundary does not close.
bool TraceLayerLoops(const std::vector<SG_POINT>& corners, const IslandSelector& selector,
                     const SG_POINT& target, bool tilted, const std::optional<SG_POINT>& origin,
                     std::vector<std::vector<Loop>>& groupLoops);
