#include "EarClipping.h"

#include "CornerTree.h"
#include "PlaneCornerTests.h"
#include "PlaneGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace sgkernel {
namespace {

// Smallest sine of a clipped corner: thinner ears are left for later, so that
// every triangle has a well-defined normal.
constexpr double kMinSine = 1e-9;

// Rings of fewer corners are searched by walking them; grids and trees of the
// corners pay from about this size on.
constexpr std::size_t kIndexSize = 128;
// Corners along the ring looked at before the corner tree in the ear test.
constexpr int kWalkedBeforeTree = 2;
// Edges across more grid rows than this are not put into the cells.
constexpr int kLongEdgeRows = 8;

// Whether the corner a, b, c passes the sine test against the lengths of
// its sides without them: each length is at most the sum of its legs, so a
// turn beyond the sums' bound (widened far past the rounding) passes it too.
// Sums far from 1 are left to the lengths, clear of underflow and overflow.
bool ClearlyTurns(const Point2& a, const Point2& b, const Point2& c, double turn) {
    const double ab = std::fabs(b.u - a.u) + std::fabs(b.v - a.v);
    const double bc = std::fabs(c.u - b.u) + std::fabs(c.v - b.v);
    const auto plain = [](double x) { return x > 1e-100 && x < 1e100; };
    return plain(ab) && plain(bc) && turn > kMinSine * (1.0 + 1e-6) * ab * bc;
}

struct Node {
    int index; // point number in the rings
    Point2 p;
    int prev;
    int next;
    // The corner does not turn left between its current neighbours; it
    // cannot be an ear until one of them changes.
    bool reflex = false;
    // The walk of the clipping: the ring's nodes that are not reflex, and
    // the node where a walk without an ear gives up, in ring order.
    bool walked = false;
    int walkPrev = -1;
    int walkNext = -1;
};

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
        if (nodes_.size() >= kIndexSize && holes.size() > 1)
            IndexRing(outer, nodes_.capacity());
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
        // After bridging, the tree holds every node already.
        if (!tree_ && nodes_.size() >= kIndexSize)
            IndexCorners();
        // On a large ring the walk passes over reflex nodes without visiting
        // them; every node is in the ring, none reflex yet.
        const bool skipReflex = nodes_.size() >= kIndexSize;
        if (skipReflex)
            for (Node& node : nodes_) {
                node.walked = true;
                node.walkPrev = node.prev;
                node.walkNext = node.next;
            }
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
                if (tree_)
                    tree_->Remove(nodes_[ear].index);
                // Going on past the next corner makes fewer slivers.
                const int clipped = ear, last = stop;
                ear = nodes_[next].next;
                stop = ear;
                if (skipReflex)
                    WalkAfterClip(clipped, prev, next, last, stop);
                continue;
            }
            // A reflex node is passed over until a neighbour changes; the
            // walk keeps only where it gives up.
            const int step = skipReflex ? nodes_[ear].walkNext : next;
            if (skipReflex && nodes_[ear].reflex && ear != stop)
                WalkRemove(ear);
            ear = step;
            if (ear == stop)
                return false;
        }
        return true;
    }

  private:
    const Point2& P(int n) const { return nodes_[n].p; }
    int Prev(int n) const { return nodes_[n].prev; }
    int Next(int n) const { return nodes_[n].next; }

    // After clipping ear from between prev and next: they may be ears again
    // and take its place in the walk (they are next to it along the ring);
    // the walk gives up at stop now instead of at last.
    void WalkAfterClip(int ear, int prev, int next, int last, int stop) {
        if (!nodes_[prev].walked)
            WalkInsert(prev, nodes_[ear].walkPrev);
        if (!nodes_[next].walked)
            WalkInsert(next, ear);
        WalkRemove(ear);
        if (last != ear && nodes_[last].reflex)
            WalkRemove(last);
        if (!nodes_[stop].walked)
            WalkInsert(stop, next);
    }

    // Puts n into the walk after node after.
    void WalkInsert(int n, int after) {
        const int before = nodes_[after].walkNext;
        nodes_[n].walked = true;
        nodes_[n].walkPrev = after;
        nodes_[n].walkNext = before;
        nodes_[after].walkNext = n;
        nodes_[before].walkPrev = n;
    }

    void WalkRemove(int n) {
        Node& node = nodes_[n];
        node.walked = false;
        nodes_[node.walkPrev].walkNext = node.walkNext;
        nodes_[node.walkNext].walkPrev = node.walkPrev;
    }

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
        if (!ClearlyTurns(a, b, c, turn)) {
            const double ab = std::hypot(b.u - a.u, b.v - a.v);
            const double bc = std::hypot(c.u - b.u, c.v - b.v);
            if (!(turn > kMinSine * ab * bc))
                return false;
        }
        // No other corner may lie inside or on the ear, or it would be cut
        // off or left on a diagonal. Corners at a, b or c are the ear's own
        // (or their copies at a bridge), so the question does not depend on
        // which ring nodes are asked.
        const PlaneBox box{std::min({a.u, b.u, c.u}), std::max({a.u, b.u, c.u}),
                           std::min({a.v, b.v, c.v}), std::max({a.v, b.v, c.v})};
        int n = Next(Next(ear));
        if (tree_) {
            // A corner in the way is most often one of the next along the
            // ring; the tree is asked only after them.
            for (int k = 0; k < kWalkedBeforeTree && n != Prev(ear); ++k, n = Next(n))
                if (BlocksEar(a, b, c, box, P(n)))
                    return false;
            return n == Prev(ear) || !tree_->AnyBlocking(a, b, c);
        }
        for (; n != Prev(ear); n = Next(n))
            if (BlocksEar(a, b, c, box, P(n)))
                return false;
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
    int HoleBridge(int hole, int outer) {
        const Hit hit = edgeGrid_ ? FindRayHit(hole, outer) : WalkRayHit(hole, outer);
        if (hit.corner < 0 || hit.u == P(hole).u)
            return hit.corner; // none, or the hole touches the outline here
        return tree_ ? FindVisible(hole, hit) : WalkVisible(hole, hit);
    }

    // Where the ray to the left from a hole's corner first meets the ring:
    // the hit edge's left end (its end when both lie alike) and the hit.
    struct Hit {
        int corner = -1;
        double u = -INFINITY;
    };

    // Whether the edge from n meets the ray from h going down through it
    // (or along it to its end), and where.
    bool RayMeets(int n, double hu, double hv, double& u) const {
        const Point2 &p = P(n), &q = P(Next(n));
        if (!(hv <= p.v && hv >= q.v && q.v != p.v))
            return false;
        u = p.u + (hv - p.v) * (q.u - p.u) / (q.v - p.v);
        return u <= hu;
    }

    int HitCorner(int n) const { return P(n).u < P(Next(n)).u ? n : Next(n); }

    // The nearest hit; of equal hits the first along the ring from outer.
    Hit WalkRayHit(int hole, int outer) const {
        const double hu = P(hole).u, hv = P(hole).v;
        Hit hit;
        int n = outer;
        do {
            double u;
            if (RayMeets(n, hu, hv, u) && u > hit.u) {
                hit = {HitCorner(n), u};
                if (u == hu)
                    break;
            }
            n = Next(n);
        } while (n != outer);
        return hit;
    }

    // The same from the edges of the grid row of the hole's corner, column by
    // column to the left until no edge further left can come as near.
    Hit FindRayHit(int hole, int outer) {
        const double hu = P(hole).u, hv = P(hole).v;
        const PlaneGrid& grid = *edgeGrid_;
        const int row = grid.Row(hv);
        ++stamp_;
        double best = -INFINITY;
        ties_.clear();
        auto consider = [&](int n) {
            if (seen_[static_cast<std::size_t>(n)] == stamp_)
                return;
            seen_[static_cast<std::size_t>(n)] = stamp_;
            double u;
            if (!RayMeets(n, hu, hv, u) || !(u > -INFINITY) || u < best)
                return;
            if (u > best) {
                best = u;
                ties_.clear();
            }
            ties_.push_back(n);
        };
        for (int n : longEdges_)
            consider(n);
        for (int c = std::min(grid.Column(hu) + 1, grid.Columns() - 1); c >= 0; --c) {
            grid.ForEach(c, row, consider);
            if (!ties_.empty() && best > grid.ColumnStart(c) + grid.Slack())
                break;
        }
        if (ties_.empty())
            return {};
        int first = ties_[0];
        if (ties_.size() > 1) {
            ++stamp_;
            for (int n : ties_)
                seen_[static_cast<std::size_t>(n)] = stamp_;
            first = outer;
            while (seen_[static_cast<std::size_t>(first)] != stamp_)
                first = Next(first);
        }
        return {HitCorner(first), best};
    }

    // Whether a corner at p may take the bridge in place of the hit, by its
    // place; its angle to the ray in tan.
    bool InBridgeReach(int hole, const Hit& hit, double mu, double mv, const Point2& p,
                       double& tan) const {
        const double hu = P(hole).u, hv = P(hole).v, qu = hit.u;
        if (!(hu >= p.u && p.u >= mu && hu != p.u &&
              InTriangle({hv < mv ? hu : qu, hv}, {mu, mv}, {hv < mv ? qu : hu, hv}, p)))
            return false;
        tan = std::abs(hv - p.v) / (hu - p.u);
        return true;
    }

    // The same for node n, which must also see the hole corner from inside.
    bool MayBridge(int hole, const Hit& hit, double mu, double mv, int n, double& tan) const {
        return InBridgeReach(hole, hit, mu, mv, P(n), tan) && LocallyInside(n, hole);
    }

    // Along the ring from the hit corner, the one at the smallest angle; of
    // equal angles the further right, or at the same place the one whose
    // corner holds the other's.
    int WalkVisible(int hole, const Hit& hit) const {
        int m = hit.corner;
        const double mu = P(m).u, mv = P(m).v;
        double tanMin = INFINITY;
        int n = hit.corner;
        do {
            double tan;
            if (MayBridge(hole, hit, mu, mv, n, tan) &&
                (tan < tanMin ||
                 (tan == tanMin &&
                  (P(n).u > P(m).u || (P(n).u == P(m).u && SectorContainsSector(m, n)))))) {
                m = n;
                tanMin = tan;
            }
            n = Next(n);
        } while (n != hit.corner);
        return m;
    }

    // The same from the corners the tree finds in the triangle's reach
    // (between the hit corner's and the hole corner's u); a single smallest
    // angle decides alone, anything else is left to the walk.
    int FindVisible(int hole, const Hit& hit) const {
        const double hu = P(hole).u, hv = P(hole).v, qu = hit.u;
        const double mu = P(hit.corner).u, mv = P(hit.corner).v;
        if (!(mu < hu))
            return hit.corner; // no corner lies between
        PlaneBox box{mu, hu, -INFINITY, INFINITY};
        if (mv == hv) {
            // All three on the ray's line: off the line by more than this,
            // two of the triangle test's values have opposite signs.
            const double off = 1e-280 / std::min(hu - mu, hu - qu);
            box.minV = hv - off;
            box.maxV = hv + off;
        }
        int best = -1, count = 0;
        double tanMin = INFINITY;
        bool unbounded = false;
        tree_->ForEachNear(
            box, {hv < mv ? hu : qu, hv}, {mu, mv}, {hv < mv ? qu : hu, hv}, [&](int point) {
                // The point's nodes differ only in their neighbours.
                double tan;
                if (!InBridgeReach(hole, hit, mu, mv, P(point), tan))
                    return;
                for (int n = point; n >= 0; n = copyNext_[static_cast<std::size_t>(n)]) {
                    if (!LocallyInside(n, hole))
                        continue;
                    if (!(tan < INFINITY))
                        unbounded = true;
                    else if (tan < tanMin) {
                        tanMin = tan;
                        best = n;
                        count = 1;
                    } else if (tan == tanMin)
                        ++count;
                }
            });
        if (unbounded || count > 1)
            return WalkVisible(hole, hit);
        return best < 0 ? hit.corner : best;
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
        if (tree_) {
            for (int copy : {a2, b2}) {
                const int point = nodes_[static_cast<std::size_t>(copy)].index;
                copyNext_[static_cast<std::size_t>(copy)] =
                    copyNext_[static_cast<std::size_t>(point)];
                copyNext_[static_cast<std::size_t>(point)] = copy;
                tree_->Add(point);
            }
            // The hole's own corners join the ring with b.
            for (int n = b; n != b2; n = Next(n))
                tree_->Add(n);
        }
        if (edgeGrid_) {
            // The hole's edges and the bridges are new; the edge from a2 is
            // a's old one.
            for (int n = b; n != b2; n = Next(n))
                AddEdge(n);
            AddEdge(a);
            AddEdge(a2);
            AddEdge(b2);
        }
    }

    // Before bridging many holes: the corner tree with the outline's corners,
    // and a grid of the ring's downward edges (the only ones a ray to the
    // left can meet).
    void IndexRing(int outer, std::size_t capacity) {
        if (!AllFinite())
            return;
        std::vector<Point2> points;
        std::vector<int> corners;
        PlaneBox box{P(0).u, P(0).u, P(0).v, P(0).v};
        for (const Node& node : nodes_) {
            points.push_back(node.p);
            corners.push_back(0);
            box.minU = std::min(box.minU, node.p.u);
            box.maxU = std::max(box.maxU, node.p.u);
            box.minV = std::min(box.minV, node.p.v);
            box.maxV = std::max(box.maxV, node.p.v);
        }
        int n = outer;
        do {
            corners[static_cast<std::size_t>(n)] = 1;
            n = Next(n);
        } while (n != outer);
        tree_ = std::make_unique<CornerTree>(points, corners);
        if (!tree_->Usable()) {
            tree_.reset();
            return;
        }
        copyNext_.assign(capacity, -1);
        auto edges = std::make_unique<PlaneGrid>(box, capacity);
        if (!edges->FineEnough())
            return;
        edgeGrid_ = std::move(edges);
        seen_.assign(capacity, 0);
        n = outer;
        do {
            AddEdge(n);
            n = Next(n);
        } while (n != outer);
    }

    // The corner tree over the input points, each standing for its node and
    // the node's copies.
    void IndexCorners() {
        if (!AllFinite())
            return;
        std::vector<Point2> points;
        std::vector<int> corners;
        for (const Node& node : nodes_) {
            if (node.index == static_cast<int>(points.size())) {
                points.push_back(node.p);
                corners.push_back(0);
            }
            ++corners[static_cast<std::size_t>(node.index)];
        }
        tree_ = std::make_unique<CornerTree>(points, corners);
        if (!tree_->Usable())
            tree_.reset();
    }

    bool AllFinite() const {
        return std::all_of(nodes_.begin(), nodes_.end(), [](const Node& node) {
            return std::isfinite(node.p.u) && std::isfinite(node.p.v);
        });
    }

    void AddEdge(int n) {
        const Point2 &p = P(n), &q = P(Next(n));
        if (!(p.v > q.v))
            return;
        if (edgeGrid_->Row(p.v) - edgeGrid_->Row(q.v) > kLongEdgeRows)
            longEdges_.push_back(n);
        else
            edgeGrid_->AddSegment(p, q, n);
    }

    std::vector<Node> nodes_;
    // On a large polygon: the points of the nodes in the ring; from each
    // input point's node the further nodes at it (copies at bridges).
    std::unique_ptr<CornerTree> tree_;
    std::vector<int> copyNext_;
    // While bridging many holes: the ring's downward edges by their start
    // node, those across many rows apart, and marks for one search.
    std::unique_ptr<PlaneGrid> edgeGrid_;
    std::vector<int> longEdges_;
    std::vector<int> seen_;
    std::vector<int> ties_;
    int stamp_ = 0;
};

} // namespace

bool ClipEars(const Rings2& rings, std::vector<Triangle2>& triangles) {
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

} // namespace sgkernel
