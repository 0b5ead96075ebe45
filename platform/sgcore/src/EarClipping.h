// Triangulation of a plane polygon with holes by ear clipping. Holes are
// bridged into the outline first; every input point is a corner of some
// triangle (points on a straight run are kept, never clipped as ears), and no
// triangle is added that has no area.
#pragma once

#include <array>
#include <vector>

namespace sgkernel {

struct Point2 {
    double u = 0.0;
    double v = 0.0;
};

// rings[0] is the outline, counter-clockwise; the others are holes, clockwise.
// Points are numbered through the rings in order, ring by ring.
using Rings2 = std::vector<std::vector<Point2>>;
using Triangle2 = std::array<int, 3>;

// Counter-clockwise triangles over all points of rings; false (triangles
// unspecified) when the clipping gets stuck, as it can on a self-touching or
// self-crossing outline.
bool ClipEars(const Rings2& rings, std::vector<Triangle2>& triangles);

} // namespace sgkernel
