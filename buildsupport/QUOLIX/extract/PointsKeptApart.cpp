#include "PointsKeptApart.h"

#include "ToleranceMap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Cells this many tolerances wide: a tolerance box mostly stays in one.
constexpr double kCellWidth = 8.0;
// Cell positions below this are divided with rounding far below the margin.
constexpr double kPlainCells = 1e9;
// Room, in cells, for the rounding of the cell arithmetic.
constexpr double kCellMargin = 1e-5;
constexpr uint32_t kNone = 0xFFFFFFFFu;

uint64_t Mix(uint64_t h) {
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

uint64_t Bits(double v) {
    v += 0.0; // 0 and -0 alike
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A hash of a point's value for the table of values: each coordinate's bits
// times its own odd constant, the high bits folded down and mixed.
uint64_t ValueHash(const SG_POINT& p) {
    uint64_t h = Bits(p.x) * 0x9E3779B97F4A7C15ull ^ Bits(p.y) * 0xC2B2AE3D27D4EB4Full ^
                 Bits(p.z) * 0x165667B19E3779F9ull;
    h ^= h >> 32;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// The different corner values met so far, by value and by grid cell.
class DistinctCorners {
  public:
    // Room to start with for corners corners, most of them met more than
    // once (a corner of a closed mesh is shared by several triangles); the
    // tables grow when the values fill half of them.
    DistinctCorners(double tolerance, std::size_t corners)
        : tolerance_(tolerance), width_(kCellWidth * tolerance) {
        std::size_t size = 16;
        while (size < corners)
            size *= 2;
        byValue_.assign(size, kNone);
        cells_.assign(size, Cell{});
        points_.reserve(size / 2);
        next_.reserve(size / 2);
    }

    // The number of the value p, or kNone; slot is where p's value belongs.
    uint32_t Find(const SG_POINT& p, std::size_t& slot) const {
        const std::size_t mask = byValue_.size() - 1;
        for (slot = ValueHash(p) & mask;; slot = (slot + 1) & mask) {
            const uint32_t at = byValue_[slot];
            if (at == kNone || PointsEqual(points_[at], p))
                return at;
        }
    }

    // Whether a value met so far lies within the tolerance of p, which is
    // new; false in plain when p lies beyond the plain cells.
    bool Near(const SG_POINT& p, bool& plain) const {
        return ForEachNear(p, plain, [](uint32_t) { return true; });
    }

    // Calls stop(number) for the values met so far within the tolerance of
    // p, which is new, until it answers true; answers whether it did. False
    // in plain when p lies beyond the plain cells.
    template <class F> bool ForEachNear(const SG_POINT& p, bool& plain, F&& stop) const {
        int64_t lo[3], hi[3];
        if (!(plain = Range(p, lo, hi)))
            return false;
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    const std::size_t slot = CellSlot(x, y, z);
                    for (uint32_t i = cells_[slot].head; i != kNone; i = next_[i])
                        if (sgSpaceMath::PointsDistance(points_[i], p) < tolerance_ && stop(i))
                            return true;
                }
        return false;
    }

    // Adds p, which Find has just not found at slot and which lies in the
    // plain cells, as the next number.
    uint32_t Add(const SG_POINT& p, std::size_t slot) {
        const auto number = static_cast<uint32_t>(points_.size());
        byValue_[slot] = number;
        points_.push_back(p);
        const int64_t x = Position(p.x), y = Position(p.y), z = Position(p.z);
        Cell& cell = cells_[CellSlot(x, y, z)];
        if (cell.head == kNone) {
            cell.x = static_cast<int32_t>(x);
            cell.y = static_cast<int32_t>(y);
            cell.z = static_cast<int32_t>(z);
        }
        next_.push_back(cell.head);
        cell.head = number;
        if (2 * points_.size() > byValue_.size())
            Grow();
        return number;
    }

  private:
    // The cells a value within the tolerance of p may lie in; false when p
    // lies beyond the plain cells.
    bool Range(const SG_POINT& p, int64_t lo[3], int64_t hi[3]) const {
        const double c[3] = {p.x, p.y, p.z};
        const double reach = 1.0 / kCellWidth + kCellMargin;
        for (int k = 0; k < 3; ++k) {
            const double t = c[k] / width_;
            if (!(std::fabs(t) < kPlainCells))
                return false;
            lo[k] = static_cast<int64_t>(std::floor(t - reach));
            hi[k] = static_cast<int64_t>(std::floor(t + reach));
        }
        return true;
    }

    // Cell positions of plain cells lie within 32 bits.
    struct Cell {
        int32_t x = 0, y = 0, z = 0;
        uint32_t head = kNone; // the latest value of the cell; kNone: empty
    };

    // Both tables twice as large, every value and cell moved over.
    void Grow() {
        const std::size_t size = 2 * byValue_.size();
        byValue_.assign(size, kNone);
        for (uint32_t n = 0; n < points_.size(); ++n) {
            std::size_t slot = 0;
            Find(points_[n], slot);
            byValue_[slot] = n;
        }
        std::vector<Cell> old(size, Cell{});
        old.swap(cells_);
        for (const Cell& c : old)
            if (c.head != kNone)
                cells_[CellSlot(c.x, c.y, c.z)] = c;
    }

    int64_t Position(double v) const { return static_cast<int64_t>(std::floor(v / width_)); }

    // The slot of cell (x, y, z), or the empty slot where it belongs.
    std::size_t CellSlot(int64_t x, int64_t y, int64_t z) const {
        const std::size_t mask = cells_.size() - 1;
        uint64_t h = Mix(static_cast<uint64_t>(x));
        h = Mix(h ^ static_cast<uint64_t>(y));
        h = Mix(h ^ static_cast<uint64_t>(z));
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Cell& c = cells_[i];
            if (c.head == kNone || (c.x == x && c.y == y && c.z == z))
                return i;
        }
    }

    double tolerance_;
    double width_;
    std::vector<uint32_t> byValue_; // open-addressed numbers of the values
    std::vector<Cell> cells_;       // open-addressed cells of the values
    std::vector<SG_POINT> points_;  // the values by number
    std::vector<uint32_t> next_;    // the value before each in its cell
};

// The same answer through two tolerance maps, for corners far out in cells.
bool KeptApartByMaps(const std::vector<MeshTriangle>& triangles, double tolerance,
                     std::vector<uint32_t>* numbers) {
    if (numbers) {
        numbers->clear();
        numbers->reserve(3 * triangles.size());
    }
    ToleranceMap<SG_POINT, char, PointKeyRule> seen(tolerance, true);
    ToleranceMap<SG_POINT, char, PointKeyRule> near(tolerance);
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT* p : {&t.p0, &t.p1, &t.p2}) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
                return false;
            if (const auto* known = seen.Find(*p)) {
                if (numbers)
                    numbers->push_back(static_cast<uint32_t>(known->index));
                continue;
            }
            const auto* added = seen.InsertNew(*p);
            if (numbers)
                numbers->push_back(static_cast<uint32_t>(added->index));
            if (near.Find(*p))
                return false;
            near.InsertNew(*p);
        }
    return true;
}

} // namespace

bool PointsClustered(const std::vector<MeshTriangle>& triangles, double tolerance,
                     std::vector<uint32_t>& numbers) {
    numbers.clear();
    if (!(tolerance > 0.0) || !std::isfinite(kCellWidth * tolerance))
        return false;
    numbers.reserve(3 * triangles.size());
    DistinctCorners distinct(tolerance, 3 * triangles.size());
    std::vector<uint32_t> clusterOf;   // the cluster of each different value
    std::vector<uint32_t> clusterSize; // the different values of each cluster
    clusterOf.reserve(3 * triangles.size());
    clusterSize.reserve(3 * triangles.size());
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT* p : {&t.p0, &t.p1, &t.p2}) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
                return false;
            std::size_t slot = 0;
            uint32_t value = distinct.Find(*p, slot);
            if (value == kNone) {
                // A new value joins the one cluster all of whose values lie
                // within the tolerance, and no other value may.
                uint32_t cluster = kNone, near = 0;
                bool plain = true;
                const bool mixed = distinct.ForEachNear(*p, plain, [&](uint32_t other) {
                    const uint32_t c = clusterOf[other];
                    if (cluster != kNone && c != cluster)
                        return true;
                    cluster = c;
                    ++near;
                    return false;
                });
                if (mixed || !plain)
                    return false;
                if (cluster == kNone) {
                    cluster = static_cast<uint32_t>(clusterSize.size());
                    clusterSize.push_back(0);
                } else if (near != clusterSize[cluster]) {
                    return false;
                }
                value = distinct.Add(*p, slot);
                clusterOf.push_back(cluster);
                ++clusterSize[cluster];
            }
            numbers.push_back(clusterOf[value]);
        }
    return true;
}

bool PointsKeptApart(const std::vector<MeshTriangle>& triangles, double tolerance,
                     std::vector<uint32_t>* numbers) {
    if (!(tolerance > 0.0))
        return false;
    if (!std::isfinite(kCellWidth * tolerance))
        return KeptApartByMaps(triangles, tolerance, numbers);
    if (numbers) {
        numbers->clear();
        numbers->reserve(3 * triangles.size());
    }
    DistinctCorners distinct(tolerance, 3 * triangles.size());
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT* p : {&t.p0, &t.p1, &t.p2}) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
                return false;
            std::size_t slot = 0;
            uint32_t number = distinct.Find(*p, slot);
            if (number == kNone) {
                bool plain = true;
                if (distinct.Near(*p, plain))
                    return false;
                if (!plain)
                    return KeptApartByMaps(triangles, tolerance, numbers);
                number = distinct.Add(*p, slot);
            }
            if (numbers)
                numbers->push_back(number);
        }
    return true;
}
