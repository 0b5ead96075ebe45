// The ear clipping as it was before its corner searches went through trees
// and grids: every ear test and hole bridge walks the whole ring. Kept to
// prove the faster clipping makes the same triangles in the same order.
#pragma once

#include "src/EarClipping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace reference_clipping {

using sgkernel::Point2;
using sgkernel::Rings2;
using sgkernel::Triangle2;

// Smallest sine of a clipped corner: thinner ears are left for later, so that
// every triangle has a well-defined normal.
constexpr double kMinSine = 1e-9;

struct Node {
    int index; // point number in the rings
    Point2 p;
    int prev;
    int next;
    // The corner does not turn left between its current neighbours; it
    // cannot be an ear until one of them changes.
    bool reflex = false;
};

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

class Clipper {
  public:
    explicit Clipper(std::size_t capacity) { nodes_.reserve(capacity); }

    // Links ring as a closed list; answers its first node.
    int Link(const std::vector<Point2>& ring, int firstIndex) {
        const int first = static_cast<int>(nodes_.size());
        const int n = static_cast<int>(ring.size());
        for (int i = 0; i < n; ++i)
            nodes_.push_back(Node{firstIndex + i, ring[static_cast<std::size_t>(i)],
                                  first + (i + n - 1) % n, first + (i + 1) % n});
        return first;
    }

    // Joins every hole to the outline through a pair of bridge edges.
    bool BridgeHoles(int outer, const std::vector<int>& holes) {
        std::vector<int> leftmost;
        leftmost.reserve(holes.size());
        for (int h : holes)
            leftmost.push_back(Leftmost(h));
        std::sort(leftmost.begin(), leftmost.end(), [&](int a, int b) {
            const Point2 &pa = nodes_[a].p, &pb = nodes_[b].p;
            return pa.u < pb.u || (pa.u == pb.u && pa.v < pb.v);
        });
        for (int hole : leftmost) {
            const int bridge = HoleBridge(hole, outer);
            if (bridge < 0)
                return false;
            Split(bridge, hole);
        }
        return true;
    }

    bool Clip(int start, std::vector<Triangle2>& triangles) {
        int ear = start;
        int stop = ear;
        while (nodes_[ear].prev != nodes_[ear].next) {
            const int prev = nodes_[ear].prev;
            const int next = nodes_[ear].next;
            if (!nodes_[ear].reflex && IsEar(ear)) {
                triangles.push_back({nodes_[prev].index, nodes_[ear].index, nodes_[next].index});
                nodes_[prev].next = next;
                nodes_[next].prev = prev;
                nodes_[prev].reflex = false;
                nodes_[next].reflex = false;
                // Going on past the next corner makes fewer slivers.
                ear = nodes_[next].next;
                stop = ear;
                continue;
            }
            ear = next;
            if (ear == stop)
                return false;
        }
        return true;
    }

  private:
    const Point2& P(int n) const { return nodes_[n].p; }
    int Prev(int n) const { return nodes_[n].prev; }
    int Next(int n) const { return nodes_[n].next; }

    bool IsEar(int ear) {
        const Point2& a = P(Prev(ear));
        const Point2& b = P(ear);
        const Point2& c = P(Next(ear));
        const double turn = Turn(a, b, c);
        // A corner that does not turn left fails the test below whatever the
        // lengths; most candidates end here.
        if (!(turn > 0.0)) {
            nodes_[ear].reflex = true;
            return false;
        }
        const double ab = std::hypot(b.u - a.u, b.v - a.v);
        const double bc = std::hypot(c.u - b.u, c.v - b.v);
        if (!(turn > kMinSine * ab * bc))
            return false;
        const double minU = std::min({a.u, b.u, c.u}), maxU = std::max({a.u, b.u, c.u});
        const double minV = std::min({a.v, b.v, c.v}), maxV = std::max({a.v, b.v, c.v});
        // No other corner may lie inside or on the ear, or it would be cut
        // off or left on a diagonal.
        for (int n = Next(Next(ear)); n != Prev(ear); n = Next(n)) {
            const Point2& p = P(n);
            if (p.u < minU || p.u > maxU || p.v < minV || p.v > maxV)
                continue;
            if (Same(p, a) || Same(p, b) || Same(p, c))
                continue;
            if (InTriangle(a, b, c, p))
                return false;
        }
        return true;
    }

    int Leftmost(int start) const {
        int best = start;
        for (int n = Next(start); n != start; n = Next(n)) {
            const Point2 &p = P(n), &q = P(best);
            if (p.u < q.u || (p.u == q.u && p.v < q.v))
                best = n;
        }
        return best;
    }

    // Whether the diagonal from a to b starts inside the polygon at a.
    bool LocallyInside(int a, int b) const {
        const Point2 &pa = P(a), &pb = P(b), &prev = P(Prev(a)), &next = P(Next(a));
        if (Turn(prev, pa, next) > 0)
            return Turn(pa, pb, next) <= 0 && Turn(pa, prev, pb) <= 0;
        return Turn(pa, pb, prev) > 0 || Turn(pa, next, pb) > 0;
    }

    bool SectorContainsSector(int m, int p) const {
        return Turn(P(Prev(m)), P(m), P(Prev(p))) > 0 && Turn(P(Next(p)), P(m), P(Next(m))) > 0;
    }

    // An outline corner that the hole's leftmost corner sees, or -1: the ray
    // to the left meets the outline; among the corners in the triangle of
    // the hole corner, the hit and the hit edge's left end, the one at the
    // smallest angle to the ray.
    int HoleBridge(int hole, int outer) const {
        const double hu = P(hole).u, hv = P(hole).v;
        double qu = -INFINITY;
        int m = -1;
        int n = outer;
        do {
            const Point2 &p = P(n), &q = P(Next(n));
            if (hv <= p.v && hv >= q.v && q.v != p.v) {
                const double u = p.u + (hv - p.v) * (q.u - p.u) / (q.v - p.v);
                if (u <= hu && u > qu) {
                    qu = u;
                    m = p.u < q.u ? n : Next(n);
                    if (u == hu)
                        return m; // the hole touches the outline here
                }
            }
            n = Next(n);
        } while (n != outer);
        if (m < 0)
            return -1;

        const int stop = m;
        const double mu = P(m).u, mv = P(m).v;
        double tanMin = INFINITY;
        n = m;
        do {
            const Point2& p = P(n);
            if (hu >= p.u && p.u >= mu && hu != p.u &&
                InTriangle({hv < mv ? hu : qu, hv}, {mu, mv}, {hv < mv ? qu : hu, hv}, p)) {
                const double tan = std::abs(hv - p.v) / (hu - p.u);
                if (LocallyInside(n, hole) &&
                    (tan < tanMin ||
                     (tan == tanMin &&
                      (p.u > P(m).u || (p.u == P(m).u && SectorContainsSector(m, n)))))) {
                    m = n;
                    tanMin = tan;
                }
            }
            n = Next(n);
        } while (n != stop);
        return m;
    }

    // Links a to b by two bridge edges, doubling both corners.
    void Split(int a, int b) {
        const int a2 = static_cast<int>(nodes_.size());
        nodes_.push_back(nodes_[a]);
        const int b2 = static_cast<int>(nodes_.size());
        nodes_.push_back(nodes_[b]);
        const int an = Next(a), bp = Prev(b);
        nodes_[a].next = b;
        nodes_[b].prev = a;
        nodes_[a2].next = an;
        nodes_[an].prev = a2;
        nodes_[b2].next = a2;
        nodes_[a2].prev = b2;
        nodes_[bp].next = b2;
        nodes_[b2].prev = bp;
    }

    std::vector<Node> nodes_;
};

inline bool ReferenceClipEars(const Rings2& rings, std::vector<Triangle2>& triangles) {
    triangles.clear();
    if (rings.empty() || rings[0].size() < 3)
        return false;
    std::size_t total = 0;
    for (const auto& ring : rings)
        total += ring.size();
    Clipper clipper(total + 2 * rings.size());
    int index = 0;
    const int outer = clipper.Link(rings[0], index);
    index += static_cast<int>(rings[0].size());
    std::vector<int> holes;
    for (std::size_t r = 1; r < rings.size(); ++r) {
        if (rings[r].size() < 3)
            return false;
        holes.push_back(clipper.Link(rings[r], index));
        index += static_cast<int>(rings[r].size());
    }
    if (!clipper.BridgeHoles(outer, holes))
        return false;
    triangles.reserve(total + 2 * holes.size());
    return clipper.Clip(outer, triangles);
}

} // namespace reference_clipping
