// Laying a group of islands into one plane square to the target direction
// and tracing its boundary loops.
#pragma once

#include "IslandGroups.h"
#include "PolygonAnswer.h"

#include <optional>
#include <vector>

// A group's triangles laid flat and turned onto the target, with the
// caller's origin moved the same way.
struct FlatGroup {
    std::vector<MeshTriangle> triangles;
    std::optional<SG_POINT> origin;
};

// Moves every triangle of the group by its island's unfold matrix, tilts the
// group upright when tilted, and turns its normal onto target.
FlatGroup FlattenGroup(const std::vector<MeshTriangle>& triangles,
                       const std::vector<Island>& islands, const IslandGroup& group,
                       const SG_POINT& target, bool tilted, const std::optional<SG_POINT>& origin);

// The point with the coordinate along an axis-aligned target set to 0.
SG_POINT DropTargetAxis(SG_POINT p, const SG_POINT& target);

// Traces the closed loops along the edges that only one triangle has. Every
// point is written with the target axis dropped and the origin (axis dropped
// too) subtracted. The loops come in the order of PutLoopsInOrder, so that
// they do not depend on how the faces were cut into triangles. Answers false
// when a walk finds no continuing edge.
bool TraceBoundaryLoops(const std::vector<MeshTriangle>& triangles, const SG_POINT& target,
                        const std::optional<SG_POINT>& origin, std::vector<Loop>& loops);
