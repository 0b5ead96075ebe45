// Joins points that lie within a tolerance of each other into one index.
#pragma once

#include "PlanarPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace sgkernel {

// Merges points closer than kJoinTolerance into one index, on a hash grid.
class VertexPool {
  public:
    int Index(const gp_Pnt& p) {
        // A point met again exactly is the one stored for it: every point
        // stored since lies a tolerance or more from it, and so did every
        // point stored before it.
        const bool finite = std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
        std::size_t exactSlot = 0;
        if (finite) {
            exactSlot = ExactSlot(p);
            if (exact_[exactSlot] >= 0)
                return exact_[exactSlot];
        }
        const long long cx = Cell(p.X()), cy = Cell(p.Y()), cz = Cell(p.Z());
        // Of the 27 cells around p, only those that the box of the tolerance
        // around p meets can hold a point within it; they are looked at in
        // the same order.
        long long lo[3], hi[3];
        Reach(p.X(), cx, lo[0], hi[0]);
        Reach(p.Y(), cy, lo[1], hi[1]);
        Reach(p.Z(), cz, lo[2], hi[2]);
        for (long long dx = lo[0]; dx <= hi[0]; ++dx)
            for (long long dy = lo[1]; dy <= hi[1]; ++dy)
                for (long long dz = lo[2]; dz <= hi[2]; ++dz) {
                    const Bucket* cell = Find(Key(cx + dx, cy + dy, cz + dz));
                    if (!cell)
                        continue;
                    for (int i = cell->first; i >= 0; i = nextInCell_[i])
                        if (points_[i].Distance(p) < kJoinTolerance)
                            return i;
                }
        const int index = static_cast<int>(points_.size());
        points_.push_back(p);
        nextInCell_.push_back(-1);
        Append(Key(cx, cy, cz), index);
        if (finite) {
            exact_[exactSlot] = index;
            if (2 * ++exactCount_ > exact_.size())
                GrowExact();
        }
        return index;
    }
    const std::vector<gp_Pnt>& Points() const { return points_; }
    // The points, moved out: the pool is spent afterwards.
    std::vector<gp_Pnt> TakePoints() { return std::move(points_); }
    // Room for count points without growing the table.
    void Reserve(std::size_t count) {
        points_.reserve(count);
        nextInCell_.reserve(count);
        std::size_t size = cells_.empty() ? 64 : cells_.size();
        while (size < 2 * (count + 1))
            size *= 2;
        // Empty tables are made at their size at once: growing them step by
        // step gives the same empty table.
        if (cellCount_ == 0 && cells_.size() < size)
            cells_.assign(size, Bucket{});
        while (cells_.size() < size)
            Grow();
        if (exactCount_ == 0 && exact_.size() < size)
            exact_.assign(size, -1);
        while (exact_.size() < size)
            GrowExact();
    }

  private:
    // Cell number of a coordinate, saturated so that far or non-finite values
    // share an edge cell (the distance test still decides) and cell + 1 cannot overflow.
    static long long Cell(double v) {
        constexpr double kLimit = 4.0e18;
        const double q = v / kCell;
        // Beyond 2^52 every double is whole, so q stands for its floor there.
        if (!(q > -kLimit))
            return -static_cast<long long>(kLimit);
        if (!(q < kLimit))
            return static_cast<long long>(kLimit);
        // The floor without a library call: truncation, one less below zero.
        const long long t = static_cast<long long>(q);
        return static_cast<double>(t) > q ? t - 1 : t;
    }
    // The steps from cell c of coordinate v to the cells that v +- the
    // tolerance (widened by its rounding) falls in, within -1..1. Inlined:
    // called for every coordinate of every new point.
    [[gnu::always_inline]] static void Reach(double v, long long c, long long& lo, long long& hi) {
        if (!std::isfinite(v)) {
            lo = -1;
            hi = 1;
            return;
        }
        const double reach = kJoinTolerance * (1.0 + 1e-9) +
                             8.0 * std::numeric_limits<double>::epsilon() * std::abs(v);
        lo = std::max(-1LL, std::min(0LL, Cell(v - reach) - c));
        hi = std::min(1LL, std::max(0LL, Cell(v + reach) - c));
    }
    static std::uint64_t Key(long long x, long long y, long long z) {
        auto mix = [](std::uint64_t h, long long v) {
            return (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
        };
        return mix(mix(mix(0xcbf29ce484222325ULL, x), y), z);
    }
    // The points of one key, in the order they came: a list through
    // nextInCell_. Keys sit in an open-addressed table.
    struct Bucket {
        std::uint64_t key = 0;
        int first = -1;
        int last = -1;
    };
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ULL >> 16) &
               (cells_.size() - 1);
    }
    const Bucket* Find(std::uint64_t key) const {
        if (cells_.empty())
            return nullptr;
        for (std::size_t i = Slot(key);; i = (i + 1) & (cells_.size() - 1)) {
            if (cells_[i].first < 0)
                return nullptr;
            if (cells_[i].key == key)
                return &cells_[i];
        }
    }
    void Append(std::uint64_t key, int index) {
        if (2 * (cellCount_ + 1) > cells_.size())
            Grow();
        std::size_t i = Slot(key);
        while (cells_[i].first >= 0 && cells_[i].key != key)
            i = (i + 1) & (cells_.size() - 1);
        Bucket& cell = cells_[i];
        if (cell.first < 0) {
            cell = {key, index, index};
            ++cellCount_;
        } else {
            nextInCell_[cell.last] = index;
            cell.last = index;
        }
    }
    void Grow() {
        std::vector<Bucket> old(cells_.empty() ? 64 : 2 * cells_.size());
        old.swap(cells_);
        for (const Bucket& cell : old)
            if (cell.first >= 0) {
                std::size_t i = Slot(cell.key);
                while (cells_[i].first >= 0)
                    i = (i + 1) & (cells_.size() - 1);
                cells_[i] = cell;
            }
    }
    // The slot of the stored point with p's exact coordinates, else the
    // empty slot where it would go.
    std::size_t ExactSlot(const gp_Pnt& p) const {
        const std::uint64_t x = Bits(p.X()), y = Bits(p.Y()), z = Bits(p.Z());
        // Round coordinates have no low bits: mix every bit into the low ones.
        std::uint64_t h = x ^ (y << 21 | y >> 43) ^ (z << 42 | z >> 22);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        h ^= h >> 33;
        const std::size_t mask = exact_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            const int at = exact_[i];
            if (at < 0)
                return i;
            const gp_Pnt& q = points_[at];
            if (Bits(q.X()) == x && Bits(q.Y()) == y && Bits(q.Z()) == z)
                return i;
        }
    }
    static std::uint64_t Bits(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    void GrowExact() {
        std::vector<int> old(exact_.size() * 2, -1);
        old.swap(exact_);
        for (int at : old)
            if (at >= 0)
                exact_[ExactSlot(points_[at])] = at;
    }
    static constexpr double kCell = 4.0 * kJoinTolerance;
    std::vector<gp_Pnt> points_;
    std::vector<int> nextInCell_;
    std::vector<Bucket> cells_;
    std::size_t cellCount_ = 0;
    // The stored points with finite coordinates by their exact bits.
    std::vector<int> exact_ = std::vector<int>(64, -1);
    std::size_t exactCount_ = 0;
};

} // namespace sgkernel
