// Numbers kept in the cells of a grid over a box of the plane, for finding
// what lies near a point or along a line without walking everything.
#pragma once

#include "PlaneCornerTests.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace sgkernel {

class PlaneGrid {
  public:
    // About cells cells of about square shape over box.
    PlaneGrid(const PlaneBox& box, std::size_t cells) : minU_(box.minU), minV_(box.minV) {
        const double width = box.maxU - box.minU, height = box.maxV - box.minV;
        const double count = static_cast<double>(std::max<std::size_t>(cells, 1));
        double columns = 1.0;
        if (width > 0 && height > 0)
            columns = std::round(std::sqrt(count * width / height));
        else if (width > 0)
            columns = count;
        columns_ = static_cast<int>(std::clamp(columns, 1.0, count));
        rows_ = static_cast<int>(std::clamp(std::ceil(count / columns_), 1.0, count));
        if (width > 0) {
            cellU_ = width / columns_;
            perU_ = columns_ / width;
        }
        if (height > 0) {
            cellV_ = height / rows_;
            perV_ = rows_ / height;
        }
        slack_ = 1e-12 * (std::abs(box.minU) + std::abs(box.maxU) + width);
        slackV_ = 1e-12 * (std::abs(box.minV) + std::abs(box.maxV) + height);
        head_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
    }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Both are monotone in their value.
    int Column(double u) const { return Place(u - minU_, perU_, columns_); }
    int Row(double v) const { return Place(v - minV_, perV_, rows_); }

    // A value placed in a column before c lies below ColumnStart(c) + Slack().
    double ColumnStart(int c) const { return minU_ + c * cellU_; }
    double Slack() const { return slack_; }
    // Whether cells are large against the rounding of their places, so that
    // the above and AddSegment hold.
    bool FineEnough() const {
        return std::isfinite(cellU_) && std::isfinite(cellV_) && cellU_ > 1e6 * slack_ &&
               cellV_ > 1e6 * slackV_;
    }

    void Add(int column, int row, int item) {
        int& head = head_[Cell(column, row)];
        entries_.push_back({item, head});
        head = static_cast<int>(entries_.size()) - 1;
    }

    // Adds item along the segment from p to q: in every row from p's to q's,
    // to the columns of the segment's stretch in the row and one more on
    // either side. A point of the segment in a row, found with rounding, is
    // in one of them.
    void AddSegment(const Point2& p, const Point2& q, int item) {
        const Point2& low = p.v <= q.v ? p : q;
        const Point2& high = p.v <= q.v ? q : p;
        const int r0 = Row(low.v), r1 = Row(high.v);
        for (int r = r0; r <= r1; ++r) {
            double u0 = low.u, u1 = high.u;
            if (r0 != r1) {
                // The row widened by a tenth of a row on both sides.
                const double v0 = std::max(low.v, minV_ + (r - 0.1) * cellV_);
                const double v1 = std::min(high.v, minV_ + (r + 1.1) * cellV_);
                const double slope = (high.u - low.u) / (high.v - low.v);
                u0 = low.u + (v0 - low.v) * slope;
                u1 = low.u + (v1 - low.v) * slope;
            }
            const int c0 = std::max(Column(std::min(u0, u1)) - 1, 0);
            const int c1 = std::min(Column(std::max(u0, u1)) + 1, columns_ - 1);
            for (int c = c0; c <= c1; ++c)
                Add(c, r, item);
        }
    }

    // Calls f(item) for each item of the cell, the last added first.
    template <class F> void ForEach(int column, int row, F&& f) const {
        for (int e = head_[Cell(column, row)]; e >= 0;
             e = entries_[static_cast<std::size_t>(e)].next)
            f(entries_[static_cast<std::size_t>(e)].item);
    }

  private:
    static int Place(double offset, double per, int count) {
        const double place = std::floor(offset * per);
        if (!(place > 0))
            return 0;
        return place >= count ? count - 1 : static_cast<int>(place);
    }
    std::size_t Cell(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    struct Entry {
        int item;
        int next;
    };
    double minU_, minV_;
    double cellU_ = 0.0, cellV_ = 0.0, perU_ = 0.0, perV_ = 0.0, slack_ = 0.0, slackV_ = 0.0;
    int columns_ = 1, rows_ = 1;
    std::vector<int> head_;
    std::vector<Entry> entries_;
};

} // namespace sgkernel
