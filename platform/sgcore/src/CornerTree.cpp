#include "CornerTree.h"

#include <algorithm>
#include <cmath>

namespace sgkernel {
namespace {

constexpr int kLeafSize = 8;

struct Entry {
    Point2 p;
    int point;
    int copies;
};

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

// Largest value over box of the side function of the line from e0 to e1
// (positive on its left).
double LargestSide(const Point2& e0, const Point2& e1, const PlaneBox& box) {
    const double du = e1.u - e0.u, dv = e1.v - e0.v;
    const double v = du > 0 ? box.maxV : box.minV;
    const double u = dv > 0 ? box.minU : box.maxU;
    return du * (v - e0.v) - dv * (u - e0.u);
}

} // namespace

CornerTree::CornerTree(const std::vector<Point2>& points, const std::vector<int>& copies) {
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return;
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {points[i], static_cast<int>(i), copies[i]};
    points_.resize(entries.size());
    live_.resize(entries.size());
    slotOf_.resize(entries.size());
    leafOf_.resize(entries.size());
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
            node.live = last - first;
            tree.nodes_.push_back(node);
            if (last - first <= kLeafSize) {
                for (int k = first; k < last; ++k) {
                    const Entry& e = entries[static_cast<std::size_t>(k)];
                    tree.points_[static_cast<std::size_t>(k)] = e.p;
                    tree.live_[static_cast<std::size_t>(k)] = e.copies;
                    tree.slotOf_[static_cast<std::size_t>(e.point)] = k;
                    tree.leafOf_[static_cast<std::size_t>(e.point)] = id;
                }
                return id;
            }
            const PlaneBox& box = node.box;
            const bool alongU = box.maxU - box.minU >= box.maxV - box.minV;
            const int mid = first + (last - first) / 2;
            std::nth_element(begin + first, begin + mid, begin + last,
                             [alongU](const Entry& x, const Entry& y) {
                                 return alongU ? x.p.u < y.p.u : x.p.v < y.p.v;
                             });
            const int left = Run(first, mid, id);
            const int right = Run(mid, last, id);
            tree.nodes_[static_cast<std::size_t>(id)].left = left;
            tree.nodes_[static_cast<std::size_t>(id)].right = right;
            return id;
        }
    };
    Builder{*this, entries}.Run(0, n, -1);

    const PlaneBox& all = nodes_[0].box;
    const double extent = std::max(all.maxU - all.minU, all.maxV - all.minV);
    // The side values of a corner are found with an error below 1e-14 of
    // extent squared; boxes are passed over only when they are further out.
    usable_ = std::isfinite(extent) && extent > 1e-100 && extent < 1e100;
    margin_ = 1e-12 * extent * extent;
}

void CornerTree::Remove(int point) {
    int& live = live_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(point)])];
    if (live == 0 || --live > 0)
        return;
    for (int n = leafOf_[static_cast<std::size_t>(point)]; n >= 0;
         n = nodes_[static_cast<std::size_t>(n)].parent)
        --nodes_[static_cast<std::size_t>(n)].live;
}

bool CornerTree::AnyBlocking(const Point2& a, const Point2& b, const Point2& c) const {
    if (nodes_.empty())
        return false;
    const PlaneBox box{std::min({a.u, b.u, c.u}), std::max({a.u, b.u, c.u}),
                       std::min({a.v, b.v, c.v}), std::max({a.v, b.v, c.v})};
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
        if (node.live == 0)
            continue;
        const PlaneBox& nb = node.box;
        if (nb.maxU < box.minU || nb.minU > box.maxU || nb.maxV < box.minV || nb.minV > box.maxV)
            continue;
        // A box wholly outside one side of the left-turning triangle holds
        // no corner that the triangle test could take as inside.
        if (LargestSide(a, b, nb) < -margin_ || LargestSide(b, c, nb) < -margin_ ||
            LargestSide(c, a, nb) < -margin_)
            continue;
        if (node.left < 0) {
            for (int k = node.first; k < node.last; ++k)
                if (live_[static_cast<std::size_t>(k)] > 0 &&
                    BlocksEar(a, b, c, box, points_[static_cast<std::size_t>(k)]))
                    return true;
            continue;
        }
        stack[top++] = node.right;
        stack[top++] = node.left;
    }
    return false;
}

} // namespace sgkernel
