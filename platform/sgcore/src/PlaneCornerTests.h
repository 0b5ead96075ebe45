// The plane tests of the ear clipping, shared by its corner indexes so that
// every way of looking for a corner decides alike.
#pragma once

#include "EarClipping.h"

namespace sgkernel {

// (q - p) x (r - q): positive when p, q, r turn left.
inline double Turn(const Point2& p, const Point2& q, const Point2& r) {
    return (q.u - p.u) * (r.v - q.v) - (q.v - p.v) * (r.u - q.u);
}

inline bool Same(const Point2& a, const Point2& b) {
    return a.u == b.u && a.v == b.v;
}

// p inside or on the triangle a, b, c of either running direction.
inline bool InTriangle(const Point2& a, const Point2& b, const Point2& c, const Point2& p) {
    const double d1 = (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
    const double d2 = (c.u - b.u) * (p.v - b.v) - (c.v - b.v) * (p.u - b.u);
    const double d3 = (a.u - c.u) * (p.v - c.v) - (a.v - c.v) * (p.u - c.u);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Closed box of the plane.
struct PlaneBox {
    double minU, maxU, minV, maxV;
};

// A corner that would keep a, b, c from being an ear: inside or on the
// triangle, within its box, and not at one of its corners.
inline bool BlocksEar(const Point2& a, const Point2& b, const Point2& c, const PlaneBox& box,
                      const Point2& p) {
    if (p.u < box.minU || p.u > box.maxU || p.v < box.minV || p.v > box.maxV)
        return false;
    if (Same(p, a) || Same(p, b) || Same(p, c))
        return false;
    return InTriangle(a, b, c, p);
}

} // namespace sgkernel
