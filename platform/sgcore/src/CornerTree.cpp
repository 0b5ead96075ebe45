/*
 * Builds a static tree over plane points that keeps a corner count per point and, per node, how
 * many points beneath it have a positive count. The constructor splits at the median along the
 * longer side of each box down to leaves of at most 16 points, stores the points in leaf order and
 * records each point's slot and leaf. Add and Remove change a point's count and walk from its leaf
 * to the root only when the count crosses zero. AnyBlocking passes a triangle's box and sides to
 * Search, testing candidate points with BlocksEar.
 */
#include "CornerTree.h"

#include <algorithm>
#include <cmath>

namespace sgkernel {
namespace {

constexpr int kLeafSize = 16;

struct Entry {
    Point2 p;
    int point;
    int corners;
};

// Needs a non-empty range: first must differ from last.
PlaneBox BoxOf(const Entry* first, const Entry* last) {
    PlaneBox box{first->p.u, first->p.u, first->p.v, first->p.v};
    for (const Entry* e = first + 1; e != last; ++e) {
        box.minU = std::min(box.minU, e->p.u);
        box.maxU = std::max(box.maxU, e->p.u);
        box.minV = std::min(box.minV, e->p.v);
        box.maxV = std::max(box.maxV, e->p.v);
    }
    return box;
}

} // namespace

CornerTree::CornerTree(const std::vector<Point2>& points, const std::vector<int>& corners) {
    const int n = static_cast<int>(points.size());
    // An empty point set leaves the tree with no nodes.
    if (n == 0)
        return;
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    // corners must hold at least as many entries as points.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {points[i], static_cast<int>(i), corners[i]};
    points_.resize(entries.size());
    ids_.resize(entries.size());
    corners_.resize(entries.size());
    slotOf_.resize(entries.size());
    leafOf_.resize(entries.size());
    // An estimate of the node count; for example, n = 100 reserves 4 * 100 / 16 + 4 = 29 nodes.
    nodes_.reserve(static_cast<std::size_t>(4 * n / kLeafSize + 4));

    // Splits at the middle along the box's longer side, down to small leaves.
    struct Builder {
        CornerTree& tree;
        std::vector<Entry>& entries;
        int Run(int first, int last, int parent) {
            Entry* begin = entries.data();
            const int id = static_cast<int>(tree.nodes_.size());
            Node node;
            node.box = BoxOf(begin + first, begin + last);
            node.first = first;
            node.last = last;
            node.parent = parent;
            tree.nodes_.push_back(node);
            if (last - first <= kLeafSize) {
                for (int k = first; k < last; ++k) {
                    const Entry& e = entries[static_cast<std::size_t>(k)];
                    tree.points_[static_cast<std::size_t>(k)] = e.p;
                    tree.ids_[static_cast<std::size_t>(k)] = e.point;
                    tree.corners_[static_cast<std::size_t>(k)] = e.corners;
                    // Indexed by the original point number, so Count can find a point after
                    // nth_element has reordered the entries.
                    tree.slotOf_[static_cast<std::size_t>(e.point)] = k;
                    tree.leafOf_[static_cast<std::size_t>(e.point)] = id;
                }
                return id;
            }
            const PlaneBox& box = node.box;
            // A square box splits along u.
            const bool alongU = box.maxU - box.minU >= box.maxV - box.minV;
            const int mid = first + (last - first) / 2;
            // For example, first 0 and last 40 give mid 20: the entry at mid gets its sorted
            // place, with none larger before it and none smaller after it, so equal coordinates
            // may fall on both sides.
            std::nth_element(begin + first, begin + mid, begin + last,
                             [alongU](const Entry& x, const Entry& y) {
                                 return alongU ? x.p.u < y.p.u : x.p.v < y.p.v;
                             });
            const Point2& pivot = entries[static_cast<std::size_t>(mid)].p;
            tree.nodes_[static_cast<std::size_t>(id)].alongU = alongU;
            tree.nodes_[static_cast<std::size_t>(id)].split = alongU ? pivot.u : pivot.v;
            const int left = Run(first, mid, id);
            const int right = Run(mid, last, id);
            // Written through nodes_ after the recursive calls, because their push_back calls may
            // have moved the vector.
            tree.nodes_[static_cast<std::size_t>(id)].left = left;
            tree.nodes_[static_cast<std::size_t>(id)].right = right;
            return id;
        }
    };
    Builder{*this, entries}.Run(0, n, -1);
    // Each point with a positive count adds one to its leaf and to every ancestor.
    for (int i = 0; i < n; ++i)
        if (corners[static_cast<std::size_t>(i)] > 0)
            for (int node = leafOf_[static_cast<std::size_t>(i)]; node >= 0;
                 node = nodes_[static_cast<std::size_t>(node)].parent)
                ++nodes_[static_cast<std::size_t>(node)].live;

    const PlaneBox& all = nodes_[0].box;
    const double extent = std::max(all.maxU - all.minU, all.maxV - all.minV);
    // The side values of a corner are found with an error below 1e-14 of
    // extent squared; boxes are passed over only when they are further out.
    usable_ = std::isfinite(extent) && extent > 1e-30 && extent < 1e30;
    // For example, an extent of 10 gives a margin of 1e-10.
    margin_ = 1e-12 * extent * extent;
}

void CornerTree::Add(int point) {
    Count(point, 1);
}

void CornerTree::Remove(int point) {
    Count(point, -1);
}

void CornerTree::Count(int point, int change) {
    int& corners = corners_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(point)])];
    const bool before = corners > 0;
    // Counts clamp at zero, so Remove on a point already at zero changes nothing.
    corners = std::max(corners + change, 0);
    // Node counts change only when the point crosses between zero and positive; for example, 2 to
    // 3 walks nothing, while 1 to 0 subtracts one up the chain.
    if (before == (corners > 0))
        return;
    for (int n = leafOf_[static_cast<std::size_t>(point)]; n >= 0;
         n = nodes_[static_cast<std::size_t>(n)].parent)
        nodes_[static_cast<std::size_t>(n)].live += change;
}

bool CornerTree::AnyBlocking(const Point2& a, const Point2& b, const Point2& c) const {
    // The triangle's bounding box, passed to both Search and BlocksEar.
    const PlaneBox box{std::min({a.u, b.u, c.u}), std::max({a.u, b.u, c.u}),
                       std::min({a.v, b.v, c.v}), std::max({a.v, b.v, c.v})};
    // Sides run a to b, b to c and c to a.
    const Side sides[3] = {{a, b}, {b, c}, {c, a}};
    return Search(box, sides, [&](int, const Point2& p) { return BlocksEar(a, b, c, box, p); });
}

} // namespace sgkernel
