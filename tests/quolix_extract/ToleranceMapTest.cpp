/*
 * Tests ToleranceMap, which finds keys within a tolerance of a stored key through a grid of cells,
 * against the plain rules. A key matches only when it is strictly closer than the tolerance, the
 * earliest inserted live key wins, and entries keep their insertion index across erasures. Point
 * keys use PointKeyRule and edge keys use EdgeKeyRule, which compares endpoints in order. The
 * exact map, built with a second argument of true, must agree with the grid whenever
 * PointsKeptApart holds for the corners.
 */
#include "ToleranceMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The plain form the grid must agree with: compare with every stored key in
// insertion order and take the first within the tolerance.
template <class Key, class Rule> struct LinearMap {
    double tolerance;
    std::vector<Key> keys;
    // Erased keys stay in place, flagged false, so a key's position is its insertion index and is
    // never reused, which is what the grid's index field is checked against.
    std::vector<bool> alive;
    int Find(const Key& k) const {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (alive[i] && Rule::Same(keys[i], k, tolerance))
                return static_cast<int>(i);
        return -1;
    }
    int Insert(const Key& k) {
        const int found = Find(k);
        if (found >= 0)
            return found;
        keys.push_back(k);
        alive.push_back(true);
        return static_cast<int>(keys.size()) - 1;
    }
};

TEST(ToleranceMap, PointKeysMergeStrictlyWithinTolerance) {
    struct Case {
        double offset;
        bool same;
    };
    const double tol = 0.25;
    // An offset of 0.2499 merges but 0.25 does not, so keys exactly a tolerance apart count as
    // distinct.
    for (const Case& c : {Case{0.0, true}, Case{0.2499, true}, Case{0.25, false}, Case{0.3, false},
                          Case{-0.2499, true}}) {
        ToleranceMap<SG_POINT, int, PointKeyRule> map(tol);
        map[{1, 1, 1}] = 7;
        auto* found = map.Find({1 + c.offset, 1, 1});
        EXPECT_EQ(found != nullptr, c.same) << c.offset;
        auto inserted = map.FindOrInsert({1 + c.offset, 1, 1});
        // FindOrInsert returns the entry and whether it was newly inserted, so the flag is the
        // opposite of a match.
        EXPECT_EQ(inserted.second, !c.same) << c.offset;
        if (c.same) {
            EXPECT_EQ(inserted.first->value, 7);
        }
    }
}

TEST(ToleranceMap, EdgeKeysAreOrdered) {
    ToleranceMap<EdgeKey, int, EdgeKeyRule> map(0.01);
    map[EdgeKey{{0, 0, 0}, {1, 0, 0}}] = 1;
    // Each endpoint moves by 0.005, under 0.01, so the key matches; swapping the endpoints or
    // moving one by 0.02 does not.
    EXPECT_TRUE(map.Find(EdgeKey{{0.005, 0, 0}, {1, 0.005, 0}}));
    EXPECT_FALSE(map.Find(EdgeKey{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(map.Find(EdgeKey{{0, 0, 0}, {1, 0.02, 0}}));
}

TEST(ToleranceMap, NoPositiveToleranceMatchesNothing) {
    ToleranceMap<SG_POINT, int, PointKeyRule> map(-1e-16);
    map[{0, 0, 0}] = 1;
    EXPECT_FALSE(map.Find({0, 0, 0}));
    EXPECT_EQ(map.Size(), 1u);
    // No key can match, so every assignment through operator[] adds a new entry, even for the same
    // key.
    map[{0, 0, 0}] = 2;
    EXPECT_EQ(map.Size(), 2u);
}

TEST(ToleranceMap, NonFiniteKeysAreStoredButNeverFound) {
    ToleranceMap<SG_POINT, int, PointKeyRule> map(0.1);
    const double nan = std::nan("");
    map[{nan, 0, 0}] = 1;
    // Both keys are stored and counted but cannot be found again, not even with themselves.
    map[{HUGE_VAL, 0, 0}] = 2;
    EXPECT_FALSE(map.Find({nan, 0, 0}));
    EXPECT_FALSE(map.Find({HUGE_VAL, 0, 0}));
    EXPECT_EQ(map.Size(), 2u);
}

TEST(ToleranceMap, ExtremeTolerancesStillMergeNeighbours) {
    // Cells beyond the integer range are clamped; keys within the tolerance
    // must still meet.
    ToleranceMap<SG_POINT, int, PointKeyRule> tiny(1e-300);
    tiny[{1e300, -1e300, 5}] = 1;
    // Cell coordinates here are around 1e300 divided by 1e-300, far beyond any integer; the same
    // point must still match, while a z step of 1 must not.
    EXPECT_TRUE(tiny.Find({1e300, -1e300, 5}));
    EXPECT_FALSE(tiny.Find({1e300, -1e300, 6}));
    ToleranceMap<SG_POINT, int, PointKeyRule> huge(0.5 * 1.7976931348623157e308);
    huge[{-1e100, 0, 0}] = 1;
    // The two points are 2e100 apart, well within a tolerance of about 9e307, so they must match
    // despite the clamping.
    EXPECT_TRUE(huge.Find({1e100, 0, 0}));
}

TEST(ToleranceMap, AgreesWithLinearScanOnDenseClusters) {
    // Points on a fine lattice with jitter, so that many keys lie within the
    // tolerance of several stored keys and the earliest must win.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::uniform_int_distribution<int> lattice(-4, 4);
    // Lattice points are 0.4 apart and the jitter is ±0.3, so under a tolerance of 0.5 a query
    // often lies in reach of several stored keys in neighbouring cells.
    const double tol = 0.5;
    ToleranceMap<SG_POINT, int, PointKeyRule> grid(tol);
    LinearMap<SG_POINT, PointKeyRule> linear{tol, {}, {}};
    std::vector<const void*> entryOfIndex;
    for (int step = 0; step < 3000; ++step) {
        const SG_POINT p{lattice(random) * 0.4 + jitter(random),
                         lattice(random) * 0.4 + jitter(random),
                         lattice(random) * 0.4 + jitter(random)};
        // One step in seven erases instead of inserting, so the two maps must also agree after
        // gaps appear in the insertion order.
        if (step % 7 == 3) {
            // Erase the match, as the loop walk does.
            const int li = linear.Find(p);
            auto* ge = grid.Find(p);
            ASSERT_EQ(li < 0, ge == nullptr);
            if (li >= 0) {
                ASSERT_EQ(ge->index, static_cast<std::size_t>(li));
                linear.alive[static_cast<std::size_t>(li)] = false;
                grid.Erase(ge);
            }
            continue;
        }
        const int li = linear.Insert(p);
        auto ge = grid.FindOrInsert(p);
        ASSERT_EQ(ge.first->index, static_cast<std::size_t>(li)) << step;
    }
}

TEST(ToleranceMap, FirstAndIterationFollowInsertionOrder) {
    ToleranceMap<SG_POINT, int, PointKeyRule> map(0.1);
    for (int i = 0; i < 5; ++i)
        map[{static_cast<double>(i), 0, 0}] = i;
    map.Erase(SG_POINT{0, 0, 0});
    map.Erase(SG_POINT{2, 0, 0});
    // Erasing keys 0 and 2 leaves 1 as the first live entry; iteration skips erased entries and
    // keeps insertion order.
    EXPECT_EQ(map.First()->value, 1);
    std::vector<int> seen;
    map.ForEach([&](auto& e) { seen.push_back(e.value); });
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    map.Erase(SG_POINT{1, 0, 0});
    map.Erase(SG_POINT{3, 0, 0});
    map.Erase(SG_POINT{4, 0, 0});
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.First(), nullptr);
}

MeshTriangle Triangle(const SG_POINT& a, const SG_POINT& b, const SG_POINT& c) {
    MeshTriangle t;
    t.p0 = a;
    t.p1 = b;
    t.p2 = c;
    return t;
}

TEST(PointsKeptApart, OnlyWhenDifferentCornersStayAToleranceApart) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<MeshTriangle> triangles;
        double tolerance;
        bool apart;
    } cases[] = {
        {"shared corners",
         {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Triangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0})},
         0.4,
         true},
        {"minus zero is zero",
         {Triangle({-0.0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Triangle({0, 0, 0}, {0, 1, 0}, {-1, 0, 0})},
         0.4,
         true},
        {"corner within tolerance",
         {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Triangle({1.1, 0, 0}, {1, 1, 0}, {0, 1, 0})},
         0.4,
         false},
        {"corner just a tolerance away",
         {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Triangle({1.5, 0, 0}, {1, 1, 0}, {0, 1, 0})},
         0.5,
         true},
        {"no positive tolerance", {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})}, 0.0, false},
        {"infinite corner", {Triangle({0, 0, 0}, {inf, 0, 0}, {0, 1, 0})}, 0.4, false},
        {"no number", {Triangle({0, 0, 0}, {std::nan(""), 0, 0}, {0, 1, 0})}, 0.4, false},
    };
    // Identical corners, and -0.0 against 0.0, count as one corner. A gap of exactly the tolerance
    // (1 to 1.5 under 0.5) counts as apart, while 0.1 under 0.4 does not. A zero tolerance or any
    // infinite or NaN corner gives false.
    for (const auto& c : cases)
        EXPECT_EQ(c.apart, PointsKeptApart(c.triangles, c.tolerance)) << c.name;
}

// On corners kept apart an exact map finds, inserts and erases as the grid
// does; random edges of a lattice, some looked up reversed or erased.
TEST(ToleranceMap, ExactMapAgreesOnCornersKeptApart) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(-3, 3);
    std::uniform_int_distribution<int> action(0, 9);
    const double tol = 0.4;
    std::vector<MeshTriangle> triangles;
    std::vector<EdgeKey> keys;
    for (int i = 0; i < 300; ++i) {
        // Corners sit on whole numbers from -3 to 3, so distinct corners are at least 1 apart,
        // more than the 0.4 tolerance; z alternates between 0.0 and -0.0.
        const SG_POINT a{cell(random) * 1.0, cell(random) * 1.0, i % 2 ? -0.0 : 0.0};
        const SG_POINT b{cell(random) * 1.0, cell(random) * 1.0, 0.0};
        // The triangle repeats a, so both edge endpoints appear as corners for PointsKeptApart.
        triangles.push_back(Triangle(a, b, a));
        keys.push_back({a, b});
    }
    ASSERT_TRUE(PointsKeptApart(triangles, tol));
    ToleranceMap<EdgeKey, int, EdgeKeyRule> grid(tol), exact(tol, true);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // About three keys in ten are looked up reversed, which both maps must treat as a
        // different key.
        const EdgeKey key = action(random) < 3 ? EdgeKey{keys[i].b, keys[i].a} : keys[i];
        auto* g = grid.Find(key);
        auto* e = exact.Find(key);
        ASSERT_EQ(g != nullptr, e != nullptr) << i;
        if (g) {
            EXPECT_EQ(g->index, e->index) << i;
            // About four matches in ten are erased from both maps, so later inserts must line up
            // in the same order.
            if (action(random) < 4) {
                grid.Erase(g);
                exact.Erase(e);
            }
        } else {
            grid.FindOrInsert(key).first->value = static_cast<int>(i);
            exact.FindOrInsert(key).first->value = static_cast<int>(i);
        }
        ASSERT_EQ(grid.Size(), exact.Size()) << i;
    }
    std::vector<std::size_t> order[2];
    grid.ForEach([&](auto& entry) { order[0].push_back(entry.index); });
    exact.ForEach([&](auto& entry) { order[1].push_back(entry.index); });
    // Iterating the live entries must give the same insertion indices in the same order.
    EXPECT_EQ(order[0], order[1]);
}

} // namespace
