// The points of a polygon's corners in a tree of boxes, each with the number
// of ring corners at it, for asking which corners lie in a triangle: the
// ear test and the search for a hole's bridge. Long thin triangles across a
// face full of openings cover many corners' boxes but few of the tree's.
#pragma once

#include "PlaneCornerTests.h"

#include <vector>

namespace sgkernel {

class CornerTree {
  public:
    // Point i has corners[i] ring corners at it to begin with (0: not in the
    // ring yet).
    CornerTree(const std::vector<Point2>& points, const std::vector<int>& corners);

    // False when the coordinates are too small or too large for the margin
    // of the box pruning; the tree is then not to be asked.
    bool Usable() const { return usable_; }

    // One corner more or less at point.
    void Add(int point);
    void Remove(int point);

    // Whether a corner in the tree blocks the ear a, b, c (BlocksEar), for a
    // triangle that turns left by more than rounding.
    bool AnyBlocking(const Point2& a, const Point2& b, const Point2& c) const;

    // Calls f(point) for every point with corners in box (closed) that the
    // triangle test could take as in or on a, b, c (either running
    // direction), and maybe a few more.
    template <class F>
    void ForEachNear(const PlaneBox& box, const Point2& a, const Point2& b, const Point2& c,
                     F&& f) const {
        const double turn = Turn(a, b, c);
        const Side left[3] = {{a, b}, {b, c}, {c, a}}, right[3] = {{a, c}, {c, b}, {b, a}};
        // A triangle of no clear running direction is searched by its box.
        const Side* sides = turn > margin_ ? left : turn < -margin_ ? right : nullptr;
        Search(box, sides, [&](int point, const Point2&) {
            f(point);
            return false;
        });
    }

  private:
    struct Node {
        PlaneBox box;
        int first, last; // range of points_
        int left = -1, right = -1, parent = -1;
        int live = 0; // points with corners below
        // Of a split node: the points on the left have at most split along
        // the axis, those on the right at least split.
        bool alongU = true;
        double split = 0.0;
    };
    struct Side {
        const Point2& from;
        const Point2& to;
    };

    // Calls stop(point, p) for the points with corners in box and not
    // clearly right of one of the three sides (if given), until it answers
    // true; answers whether it did.
    template <class F> bool Search(const PlaneBox& box, const Side* sides, F&& stop) const;
    // The lowest node below which every point of the tree in box lies.
    int Holding(const PlaneBox& box) const;
    void Count(int point, int change);

    std::vector<Point2> points_; // grouped by tree leaf
    std::vector<int> ids_;       // the point number of each of points_
    std::vector<int> corners_;   // corners at each of points_
    std::vector<int> slotOf_;    // place of each point in points_
    std::vector<int> leafOf_;    // leaf holding each point
    std::vector<Node> nodes_;
    double margin_ = 0.0;
    bool usable_ = false;
};

// Largest value over box of the side function of the line from e0 to e1
// (positive on its left).
inline double LargestSide(const Point2& e0, const Point2& e1, const PlaneBox& box) {
    const double du = e1.u - e0.u, dv = e1.v - e0.v;
    const double v = du > 0 ? box.maxV : box.minV;
    const double u = dv > 0 ? box.minU : box.maxU;
    return du * (v - e0.v) - dv * (u - e0.u);
}

template <class F> bool CornerTree::Search(const PlaneBox& box, const Side* sides, F&& stop) const {
    if (nodes_.empty())
        return false;
    int stack[64];
    int top = 0;
    stack[top++] = Holding(box);
    while (top > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
        if (node.live == 0)
            continue;
        const PlaneBox& nb = node.box;
        if (nb.maxU < box.minU || nb.minU > box.maxU || nb.maxV < box.minV || nb.minV > box.maxV)
            continue;
        // A box wholly outside one side of a triangle of clear running
        // direction holds no point that the triangle test takes as inside:
        // that side's value has the outside sign beyond rounding, and the
        // three values add up to twice the area, so another has the inside
        // sign.
        if (sides && (LargestSide(sides[0].from, sides[0].to, nb) < -margin_ ||
                      LargestSide(sides[1].from, sides[1].to, nb) < -margin_ ||
                      LargestSide(sides[2].from, sides[2].to, nb) < -margin_))
            continue;
        if (node.left < 0) {
            for (int k = node.first; k < node.last; ++k)
                if (corners_[static_cast<std::size_t>(k)] > 0 &&
                    stop(ids_[static_cast<std::size_t>(k)], points_[static_cast<std::size_t>(k)]))
                    return true;
            continue;
        }
        stack[top++] = node.right;
        stack[top++] = node.left;
    }
    return false;
}

inline int CornerTree::Holding(const PlaneBox& box) const {
    int n = 0;
    for (;;) {
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        if (node.left < 0)
            return n;
        const double lo = node.alongU ? box.minU : box.minV;
        const double hi = node.alongU ? box.maxU : box.maxV;
        if (hi < node.split)
            n = node.left;
        else if (lo > node.split)
            n = node.right;
        else
            return n;
    }
}

} // namespace sgkernel
