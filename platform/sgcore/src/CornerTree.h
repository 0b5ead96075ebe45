// The corners of a polygon in a tree of boxes, for the ear test: is any
// corner still in the ring inside a triangle? Long thin ears across a face
// full of openings cover many corners' boxes but few of the tree's.
#pragma once

#include "PlaneCornerTests.h"

#include <vector>

namespace sgkernel {

class CornerTree {
  public:
    // Point i stands for copies[i] corners at it (a corner and its copies
    // at bridges), all in the tree at the start.
    CornerTree(const std::vector<Point2>& points, const std::vector<int>& copies);

    // False when the coordinates are too small or too large for the margin
    // of the box pruning; the tree is then not to be asked.
    bool Usable() const { return usable_; }

    // Takes out one corner at point.
    void Remove(int point);

    // Whether a corner still in the tree blocks the ear a, b, c (BlocksEar),
    // for a triangle that turns left by more than rounding.
    bool AnyBlocking(const Point2& a, const Point2& b, const Point2& c) const;

  private:
    struct Node {
        PlaneBox box;
        int first, last; // range of points_
        int left = -1, right = -1, parent = -1;
        int live = 0;
    };

    int Build(int first, int last, int parent);

    std::vector<Point2> points_; // grouped by tree leaf
    std::vector<int> live_;      // corners left at each of points_
    std::vector<int> slotOf_;    // place of each point in points_
    std::vector<int> leafOf_;    // leaf holding each point
    std::vector<Node> nodes_;
    double margin_ = 0.0;
    bool usable_ = false;
};

} // namespace sgkernel
