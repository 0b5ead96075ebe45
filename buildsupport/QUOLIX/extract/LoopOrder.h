// One written form for the boundary loops of a face, whatever triangles
// cover it: each loop starts at its lowest point, the loops in the order of
// their start points.
#pragma once

#include "PolygonAnswer.h"

#include <vector>

// Lower in x, then y, then z; coordinates nearer than a nanometre count as
// equal, so that rounding in the unfolding does not decide.
bool PointBefore(const SG_POINT& a, const SG_POINT& b);

// Turns each closed loop (last point repeating the first) to start at its
// lowest point, closed by a copy of that point, and sorts the loops by their
// start points. Loops of fewer than two points are left as they are.
void PutLoopsInOrder(std::vector<Loop>& loops);
