// Joins points that lie within a tolerance of each other into one index.
#pragma once

#include "PlanarPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace sgkernel {

// Merges points closer than kJoinTolerance into one index, on a hash grid.
class VertexPool {
  public:
    int Index(const gp_Pnt& p) {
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
                    auto it = grid_.find(Key(cx + dx, cy + dy, cz + dz));
                    if (it == grid_.end())
                        continue;
                    for (int i : it->second)
                        if (points_[i].Distance(p) < kJoinTolerance)
                            return i;
                }
        const int index = static_cast<int>(points_.size());
        points_.push_back(p);
        grid_[Key(cx, cy, cz)].push_back(index);
        return index;
    }
    const std::vector<gp_Pnt>& Points() const { return points_; }

  private:
    // Cell number of a coordinate, saturated so that far or non-finite values
    // share an edge cell (the distance test still decides) and cell + 1 cannot overflow.
    static long long Cell(double v) {
        constexpr double kLimit = 4.0e18;
        const double c = std::floor(v / kCell);
        if (!(c > -kLimit))
            return -static_cast<long long>(kLimit);
        if (!(c < kLimit))
            return static_cast<long long>(kLimit);
        return static_cast<long long>(c);
    }
    // The steps from cell c of coordinate v to the cells that v +- the
    // tolerance (widened by its rounding) falls in, within -1..1.
    static void Reach(double v, long long c, long long& lo, long long& hi) {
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
    static constexpr double kCell = 4.0 * kJoinTolerance;
    std::vector<gp_Pnt> points_;
    std::unordered_map<std::uint64_t, std::vector<int>> grid_;
};

} // namespace sgkernel
