// Maps whose keys are the same when they lie within a tolerance of each other.
// A lookup answers the earliest inserted entry whose key lies within the
// tolerance of the query; iteration runs in insertion order. Keys are hashed
// into a grid of cells eight times the tolerance wide, so a lookup only
// compares the keys of the cells (at most eight, mostly one or two) that the
// tolerance box around the query meets.
#pragma once

#include "MeshTriangle.h"
#include "PointsKeptApart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// Ordered pair of points; (a, b) and (b, a) are different keys.
struct EdgeKey {
    SG_POINT a;
    SG_POINT b;
};

// The bits of a coordinate, mixed; 0 and -0 alike.
inline uint64_t CoordinateBits(double v) {
    v += 0.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ull;
    return bits ^ (bits >> 32);
}

// Hash of a point's value: 0 and -0 hash alike.
inline std::size_t PointHash(const SG_POINT& p) {
    uint64_t seed = CoordinateBits(p.x);
    seed ^= CoordinateBits(p.y) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
    seed ^= CoordinateBits(p.z) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
    return static_cast<std::size_t>(seed);
}

inline bool PointsEqual(const SG_POINT& p, const SG_POINT& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

struct PointKeyRule {
    static double Tolerance() { return PointTolerance(); }
    static const SG_POINT& Anchor(const SG_POINT& key) { return key; }
    static bool Same(const SG_POINT& stored, const SG_POINT& query, double tolerance) {
        return sgSpaceMath::PointsDistance(stored, query) < tolerance;
    }
    static std::size_t Hash(const SG_POINT& key) { return PointHash(key); }
    static bool Equal(const SG_POINT& x, const SG_POINT& y) { return PointsEqual(x, y); }
};

struct EdgeKeyRule {
    static double Tolerance() { return EdgeTolerance(); }
    static const SG_POINT& Anchor(const EdgeKey& key) { return key.a; }
    static bool Same(const EdgeKey& stored, const EdgeKey& query, double tolerance) {
        return sgSpaceMath::PointsDistance(stored.a, query.a) < tolerance &&
               sgSpaceMath::PointsDistance(stored.b, query.b) < tolerance;
    }
    static std::size_t Hash(const EdgeKey& key) {
        return PointHash(key.a) * 0x100000001B3ull ^ PointHash(key.b);
    }
    static bool Equal(const EdgeKey& x, const EdgeKey& y) {
        return PointsEqual(x.a, y.a) && PointsEqual(x.b, y.b);
    }
};

template <class Key, class Value, class Rule> class ToleranceMap {
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  public:
    struct Entry {
        Key key;
        Value value;
        bool alive = true;
        std::size_t index = 0;          // insertion position
        std::size_t nextInCell = kNone; // the next entry of the same cell
    };

    // Takes the tolerance current at construction for the map's whole life.
    // An exact map compares key values instead; it answers the same as the
    // tolerance would only while no two different points of its keys lie
    // within the tolerance of each other (see PointsKeptApart).
    ToleranceMap() : ToleranceMap(Rule::Tolerance()) {}
    explicit ToleranceMap(double tolerance, bool exact = false)
        : tolerance_(tolerance), cellSize_(kCellWidth * tolerance), exact_(exact) {}

    Entry* Find(const Key& key) {
        if (exact_) {
            const std::size_t slot = ExactSlot(key);
            return slot == kNone ? nullptr : &entries_[slots_[slot]];
        }
        CellIndex lo, hi;
        if (cellsUsed_ == 0 || !CellRange(Rule::Anchor(key), lo, hi))
            return nullptr;
        std::size_t best = kNone;
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    const std::size_t slot = CellSlot({x, y, z});
                    if (slot == kNone)
                        continue;
                    // A cell's chain runs in insertion order: its first
                    // match is its earliest.
                    for (std::size_t i = cells_[slot].head; i < best; i = entries_[i].nextInCell) {
                        const Entry& e = entries_[i];
                        if (e.alive && Rule::Same(e.key, key, tolerance_)) {
                            best = i;
                            break;
                        }
                    }
                }
        return best == kNone ? nullptr : &entries_[best];
    }

    // Whether a lookup of key can find an entry stored under key itself: not
    // for a key without a cell, nor for one too far from itself (NaN).
    bool FindsItself(const Key& key) const {
        if (exact_)
            return Rule::Equal(key, key);
        CellIndex cell;
        return CellOf(Rule::Anchor(key), cell) && Rule::Same(key, key, tolerance_);
    }

    // The matching entry, or a new one with an empty value; true when new.
    std::pair<Entry*, bool> FindOrInsert(const Key& key) {
        if (Entry* e = Find(key))
            return {e, false};
        return {InsertNew(key), true};
    }

    // A new entry for a key that Find has just not found.
    Entry* InsertNew(const Key& key) {
        const std::size_t index = entries_.size();
        entries_.push_back(Entry{key, Value{}, true, index, kNone});
        if (exact_) {
            MapExact(key, index);
            ++size_;
            return &entries_.back();
        }
        CellIndex cell;
        if (CellOf(Rule::Anchor(key), cell))
            Chain(cell, index);
        ++size_;
        return &entries_.back();
    }

    Value& operator[](const Key& key) { return FindOrInsert(key).first->value; }

    void Erase(Entry* entry) {
        if (!entry || !entry->alive)
            return;
        entry->alive = false;
        --size_;
        const std::size_t index = entry->index;
        if (exact_) {
            const std::size_t slot = ExactSlot(entry->key);
            if (slot != kNone && slots_[slot] == index)
                slots_[slot] = kGone;
            return;
        }
        // A dead entry stays in its cell's chain; lookups pass over it.
    }

    bool Erase(const Key& key) {
        Entry* e = Find(key);
        Erase(e);
        return e != nullptr;
    }

    Entry* First() {
        while (first_ < entries_.size() && !entries_[first_].alive)
            ++first_;
        return first_ < entries_.size() ? &entries_[first_] : nullptr;
    }

    bool Empty() const { return size_ == 0; }
    std::size_t Size() const { return size_; }

    // Calls f(entry) for every live entry in insertion order.
    template <class F> void ForEach(F&& f) {
        for (Entry& e : entries_)
            if (e.alive)
                f(e);
    }

  private:
    using CellIndex = std::array<int64_t, 3>;
    struct CellHash {
        std::size_t operator()(const CellIndex& c) const {
            uint64_t h = static_cast<uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<uint64_t>(c[1]) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(c[2]) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };
    // Cell width in tolerances: wide cells keep most tolerance boxes inside one.
    static constexpr double kCellWidth = 8.0;
    // Cell numbers below this are whole doubles with room to spare.
    static constexpr double kPlainCells = 1e12;

    // Keys that can match nothing (no positive tolerance, a non-finite
    // anchor) get no cell: they are stored but never found.
    bool CellOf(const SG_POINT& p, CellIndex& cell) const {
        if (!(tolerance_ > 0.0) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(p.z))
            return false;
        cell = {Coordinate(p.x), Coordinate(p.y), Coordinate(p.z)};
        return true;
    }

    // The cells that can hold a key within the tolerance of p: those met by
    // the box of half width a little over the tolerance, at most two along
    // each axis, and never fewer than the 27 cells around p would find. A
    // neighbour cell is taken whenever p lies within that reach of its side,
    // with room for the rounding of the cell arithmetic.
    bool CellRange(const SG_POINT& p, CellIndex& lo, CellIndex& hi) const {
        if (!(tolerance_ > 0.0) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(p.z))
            return false;
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            // Widened by the rounding of c +- tolerance.
            const double reach = tolerance_ * (1.0 + 1e-9) +
                                 8.0 * std::numeric_limits<double>::epsilon() * std::fabs(c[k]);
            const double t = c[k] / cellSize_;
            const double f = std::floor(t);
            if (!(std::fabs(f) < kPlainCells)) {
                const int64_t cell = Coordinate(c[k]);
                lo[k] = std::max(cell - 1, std::min(cell, Coordinate(c[k] - reach)));
                hi[k] = std::min(cell + 1, std::max(cell, Coordinate(c[k] + reach)));
                continue;
            }
            const double margin = reach / cellSize_ + 1e-9 + 1e-14 * std::fabs(t);
            const int64_t cell = static_cast<int64_t>(f);
            lo[k] = t - f < margin ? cell - 1 : cell;
            hi[k] = f + 1.0 - t < margin ? cell + 1 : cell;
        }
        return true;
    }

    int64_t Coordinate(double v) const {
        // Clamping is monotone and shrinks no gap below one cell, so keys
        // within the tolerance stay in neighbouring cells.
        constexpr double kLimit = 4.0e18;
        double c = std::floor(v / cellSize_);
        if (!(c < kLimit))
            c = kLimit;
        if (c < -kLimit)
            c = -kLimit;
        return static_cast<int64_t>(c);
    }

    // The exact map: entry indexes by key value, open-addressed; kNone an
    // empty slot, kGone an erased one.
    static constexpr std::size_t kGone = kNone - 1;
    std::size_t Home(const Key& key) const {
        const uint64_t h = static_cast<uint64_t>(Rule::Hash(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
    }
    // The slot that maps key, or kNone.
    std::size_t ExactSlot(const Key& key) const {
        if (slots_.empty())
            return kNone;
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const std::size_t at = slots_[i];
            if (at == kNone)
                return kNone;
            if (at != kGone && Rule::Equal(entries_[at].key, key))
                return i;
        }
    }
    // Maps key to index, in place of what it mapped to before.
    void MapExact(const Key& key, std::size_t index) {
        const std::size_t slot = ExactSlot(key);
        if (slot != kNone) {
            slots_[slot] = index;
            return;
        }
        if (2 * (slotsUsed_ + 1) > slots_.size())
            Rehash();
        std::size_t i = Home(key);
        while (slots_[i] != kNone)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = index;
        ++slotsUsed_;
    }
    void Rehash() {
        // Room for twice the live entries and the one to come.
        std::size_t size = 64;
        while (size < 4 * size_ + 4)
            size *= 2;
        std::vector<std::size_t> old(size, kNone);
        old.swap(slots_);
        slotsUsed_ = 0;
        for (std::size_t at : old)
            if (at != kNone && at != kGone) {
                std::size_t i = Home(entries_[at].key);
                while (slots_[i] != kNone)
                    i = (i + 1) & (slots_.size() - 1);
                slots_[i] = at;
                ++slotsUsed_;
            }
    }

    // The cells that hold keys, open-addressed; each holds the first and
    // the last entry of its chain.
    struct Cell {
        CellIndex index;
        std::size_t head = kNone; // kNone: an empty slot
        std::size_t tail = kNone;
    };
    std::size_t CellHome(const CellIndex& c) const {
        const uint64_t h = static_cast<uint64_t>(CellHash{}(c)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & (cells_.size() - 1);
    }
    std::size_t CellSlot(const CellIndex& c) const {
        for (std::size_t i = CellHome(c);; i = (i + 1) & (cells_.size() - 1)) {
            if (cells_[i].head == kNone)
                return kNone;
            const CellIndex& at = cells_[i].index;
            if (at[0] == c[0] && at[1] == c[1] && at[2] == c[2])
                return i;
        }
    }
    // Appends entry index to the chain of cell c.
    void Chain(const CellIndex& c, std::size_t index) {
        if (!cells_.empty()) {
            const std::size_t slot = CellSlot(c);
            if (slot != kNone) {
                entries_[cells_[slot].tail].nextInCell = index;
                cells_[slot].tail = index;
                return;
            }
        }
        if (2 * (cellsUsed_ + 1) > cells_.size())
            GrowCells();
        std::size_t i = CellHome(c);
        while (cells_[i].head != kNone)
            i = (i + 1) & (cells_.size() - 1);
        cells_[i] = Cell{c, index, index};
        ++cellsUsed_;
    }
    void GrowCells() {
        std::vector<Cell> old(cells_.empty() ? 64 : 2 * cells_.size());
        old.swap(cells_);
        for (const Cell& cell : old)
            if (cell.head != kNone) {
                std::size_t i = CellHome(cell.index);
                while (cells_[i].head != kNone)
                    i = (i + 1) & (cells_.size() - 1);
                cells_[i] = cell;
            }
    }

    double tolerance_;
    double cellSize_;
    bool exact_;
    std::vector<std::size_t> slots_;
    std::size_t slotsUsed_ = 0; // filled and erased slots
    std::deque<Entry> entries_;
    std::vector<Cell> cells_;
    std::size_t cellsUsed_ = 0;
    std::size_t size_ = 0;
    std::size_t first_ = 0;
};

// The triangles on the two sides of an edge: first met it as (a, b), second
// as (b, a); -1 where there is none.
struct EdgeTriangles {
    int32_t first = -1;
    int32_t second = -1;
};
using EdgeTriangleMap = ToleranceMap<EdgeKey, EdgeTriangles, EdgeKeyRule>;

// Records that triangle runs along key. A key already there is ignored; when
// its reverse is there, triangle becomes that edge's second. Answers the new
// entry when key is a new edge, else none.
inline EdgeTriangleMap::Entry* RecordEdgeUse(EdgeTriangleMap& edges, const EdgeKey& key,
                                             int32_t triangle) {
    if (edges.Find(key))
        return nullptr;
    if (auto* reversed = edges.Find(EdgeKey{key.b, key.a})) {
        reversed->value.second = triangle;
        return nullptr;
    }
    EdgeTriangleMap::Entry* entry = edges.InsertNew(key);
    entry->value = EdgeTriangles{triangle, -1};
    return entry;
}
