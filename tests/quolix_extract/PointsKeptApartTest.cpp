/*
 * Compares PointsKeptApart and PointsClustered with slow references that look at every pair of
 * corners, over random lattice meshes and fixed cases where the tolerance or a single corner
 * settles the answer. PointsKeptApart is expected to hold only when distinct exact corner values
 * all lie at least the tolerance apart, numbering each corner by the first appearance of its
 * value. PointsClustered is expected to hold only when nearness and sharing a cluster agree for
 * every pair. Both references fail on a tolerance that is not positive and on any non-finite
 * corner.
 */
#include "PointsKeptApart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Sets the corners directly, in the order given, so corner order is exactly what the references
// walk.
MeshTriangle Triangle(const SG_POINT& a, const SG_POINT& b, const SG_POINT& c) {
    MeshTriangle t;
    t.p0 = a;
    t.p1 = b;
    t.p2 = c;
    return t;
}

struct Answer {
    // apart stays false on every early return, so a rejected input reads as failure; numbers holds
    // one entry per corner, triangle by triangle in p0, p1, p2 order.
    bool apart = false;
    std::vector<uint32_t> numbers;
};

// Every pair compared: the values in the order met, and no two different
// ones within the tolerance.
Answer Reference(const std::vector<MeshTriangle>& triangles, double tolerance) {
    Answer answer;
    // The negated comparison also rejects NaN, which compares false with everything.
    if (!(tolerance > 0.0))
        return answer;
    std::vector<SG_POINT> values;
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT& p : {t.p0, t.p1, t.p2}) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return answer;
            // Values are told apart by exact equality, so 0.0 and -0.0 are one value while any
            // nudge makes a new one; n is the index of first appearance, so corners A, B, A get 0,
            // 1, 0.
            std::size_t n = 0;
            while (n < values.size() &&
                   !(values[n].x == p.x && values[n].y == p.y && values[n].z == p.z))
                ++n;
            if (n == values.size())
                values.push_back(p);
            answer.numbers.push_back(static_cast<uint32_t>(n));
        }
    // Every pair of distinct values is compared with a strict less-than, so two values exactly the
    // tolerance apart still count as apart.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = i + 1; j < values.size(); ++j)
            if (sgSpaceMath::PointsDistance(values[i], values[j]) < tolerance)
                return answer;
    answer.apart = true;
    return answer;
}

// Corners on a lattice of the given step, some nudged by about the
// tolerance, some signs of zero flipped, the whole moved by offset.
std::vector<MeshTriangle> RandomMesh(std::mt19937_64& random, double step, double tolerance,
                                     double offset) {
    // Cells -4 to 4 give nine lattice positions per axis. One corner in twenty has its x nudged by
    // up to 1.5 tolerances, which can land on either side of the tolerance, and one in twenty has
    // z negated, which turns a zero z into -0.0.
    std::uniform_int_distribution<int> cell(-4, 4);
    std::uniform_int_distribution<int> pick(0, 19);
    std::uniform_real_distribution<double> nudge(-1.5 * tolerance, 1.5 * tolerance);
    std::uniform_int_distribution<int> count(1, 60);
    auto corner = [&]() {
        // offset moves only x and y; z stays about the origin so that its zero can carry a sign.
        SG_POINT p{offset + cell(random) * step, offset + cell(random) * step, cell(random) * step};
        if (pick(random) == 0)
            p.x += nudge(random);
        if (pick(random) == 0)
            p.z = -p.z;
        return p;
    };
    // Between 1 and 60 triangles, so from 3 to 180 corners.
    std::vector<MeshTriangle> triangles(static_cast<std::size_t>(count(random)));
    for (MeshTriangle& t : triangles)
        t = Triangle(corner(), corner(), corner());
    return triangles;
}

TEST(PointsKeptApart, AgreesWithComparingEveryPair) {
    const struct {
        const char* name;
        double step;
        double tolerance;
        double offset;
    } families[] = {
        {"plain", 1.0, 0.4, 0.0},
        {"tolerance just under the step", 0.5, 0.4999999999999999, 0.0},
        {"tolerance at the step", 0.5, 0.5, 0.0},
        {"far from the origin", 0.25, 0.1, 1e6},
        {"beyond the plain cells", 1e-3, 1e-13, 1e3},
        {"cells split by the lattice", 0.3, 0.0375, -0.0375},
    };
    // A fixed seed makes every round repeatable. With the tolerance exactly at the 0.5 step,
    // lattice neighbours 0.5 apart are not within it, so such meshes can still pass.
    std::mt19937_64 random(11);
    for (const auto& family : families) {
        for (int round = 0; round < 300; ++round) {
            const std::vector<MeshTriangle> triangles =
                RandomMesh(random, family.step, family.tolerance, family.offset);
            const Answer expected = Reference(triangles, family.tolerance);
            std::vector<uint32_t> numbers;
            const bool apart = PointsKeptApart(triangles, family.tolerance, &numbers);
            ASSERT_EQ(expected.apart, apart) << family.name << " round " << round;
            // Called without the number list, the answer must not change.
            ASSERT_EQ(apart, PointsKeptApart(triangles, family.tolerance))
                << family.name << " round " << round;
            // Numbers are compared only when the mesh passed, since on failure the reference stops
            // partway.
            if (apart) {
                ASSERT_EQ(expected.numbers, numbers) << family.name << " round " << round;
            }
        }
    }
}

TEST(PointsKeptApart, TolerancesAndCornersThatDecideAtOnce) {
    // With an infinite or the largest finite tolerance, every two distinct values are near, so the
    // unit triangle fails. A single repeated value has no pair and passes even then.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const std::vector<MeshTriangle> unit = {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})};
    const struct {
        const char* name;
        std::vector<MeshTriangle> triangles;
        double tolerance;
        bool apart;
    } cases[] = {
        {"negative tolerance", unit, -1.0, false},
        {"no number as tolerance", unit, nan, false},
        {"infinite tolerance", unit, inf, false},
        {"largest tolerance", unit, std::numeric_limits<double>::max(), false},
        {"smallest tolerance", unit, std::numeric_limits<double>::denorm_min(), true},
        {"one value", {Triangle({2, 2, 2}, {2, 2, 2}, {2, 2, 2})}, inf, true},
        {"near pair before a non-finite corner",
         {Triangle({0, 0, 0}, {0.1, 0, 0}, {0, 1, 0}), Triangle({inf, 0, 0}, {1, 0, 0}, {0, 1, 0})},
         0.4,
         false},
        {"huge coordinates apart",
         {Triangle({1e300, 0, 0}, {-1e300, 0, 0}, {0, 1e300, 0})},
         1.0,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.apart, PointsKeptApart(c.triangles, c.tolerance)) << c.name;
        // The reference is held to the same expected answers, so the table pins both.
        EXPECT_EQ(Reference(c.triangles, c.tolerance).apart, c.apart) << c.name;
    }
}

// Clusters by comparing every pair: the values within the tolerance of each
// other joined, valid when every two values of a cluster are within it;
// numbers as a tolerance map numbers its first matches, in the order met.
Answer ClusterReference(const std::vector<MeshTriangle>& triangles, double tolerance) {
    Answer answer;
    if (!(tolerance > 0.0))
        return answer;
    std::vector<SG_POINT> entries;
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT& p : {t.p0, t.p1, t.p2}) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return answer;
            // Each corner joins the first entry within the tolerance, not the nearest, or else
            // opens a new entry. With tolerance 0.4, corners at x 0, 0.3 and 0.6 get 0, 0 and 1,
            // because 0.6 is 0.6 from entry 0.
            std::size_t n = 0;
            while (n < entries.size() && !(sgSpaceMath::PointsDistance(entries[n], p) < tolerance))
                ++n;
            if (n == entries.size())
                entries.push_back(p);
            answer.numbers.push_back(static_cast<uint32_t>(n));
        }
    std::vector<SG_POINT> values;
    std::vector<uint32_t> clusterOf;
    // corner walks the corners in the same order as the first pass, so clusterOf[i] is the number
    // given to values[i].
    std::size_t corner = 0;
    for (const MeshTriangle& t : triangles)
        for (const SG_POINT& p : {t.p0, t.p1, t.p2}) {
            values.push_back(p);
            clusterOf.push_back(answer.numbers[corner++]);
        }
    // Valid only when nearness and cluster agree for every pair: in the example above, 0.3 and 0.6
    // are 0.3 apart yet in different clusters, so the chain fails.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = i + 1; j < values.size(); ++j) {
            const bool near = sgSpaceMath::PointsDistance(values[i], values[j]) < tolerance;
            if (near != (clusterOf[i] == clusterOf[j]))
                return answer;
        }
    answer.apart = true;
    return answer;
}

// Corners on a lattice, some moved off by far less than the tolerance (the
// copies of a point), some by a good part of it (chains of near points).
std::vector<MeshTriangle> RandomCopies(std::mt19937_64& random, double tolerance, double chain) {
    std::uniform_int_distribution<int> cell(-3, 3);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> count(1, 40);
    auto corner = [&]() {
        SG_POINT p{cell(random) * 1.0, cell(random) * 1.0, cell(random) * 1.0};
        // Lattice step is 1, so distinct lattice points are never near. Two kinds in ten move x by
        // a thousandth of the tolerance, making copies; one moves y by up to chain tolerances,
        // making near but distinct points; one negates z.
        const int kind = pick(random);
        if (kind < 2)
            p.x += 1e-3 * tolerance * unit(random);
        else if (kind == 2)
            p.y += chain * tolerance * unit(random);
        else if (kind == 3)
            p.z = -p.z;
        return p;
    };
    std::vector<MeshTriangle> triangles(static_cast<std::size_t>(count(random)));
    for (MeshTriangle& t : triangles)
        t = Triangle(corner(), corner(), corner());
    return triangles;
}

TEST(PointsClustered, AgreesWithComparingEveryPair) {
    const struct {
        const char* name;
        double tolerance;
        double chain;
        double offset;
    } families[] = {
        {"copies only", 0.4, 0.0, 0.0},
        {"copies and chains", 0.4, 0.7, 0.0},
        {"chains reaching past the lattice", 0.45, 1.2, 0.0},
        {"far from the origin", 0.3, 0.7, 1e5},
    };
    std::mt19937_64 random(5);
    for (const auto& family : families) {
        int clustered = 0, apart = 0;
        for (int round = 0; round < 300; ++round) {
            std::vector<MeshTriangle> triangles =
                RandomCopies(random, family.tolerance, family.chain);
            // RandomCopies takes no offset, so the far family's shift is added to x here, after
            // the corners are made.
            for (MeshTriangle& t : triangles)
                for (SG_POINT* p : {&t.p0, &t.p1, &t.p2})
                    p->x += family.offset;
            const Answer expected = ClusterReference(triangles, family.tolerance);
            std::vector<uint32_t> numbers;
            const bool found = PointsClustered(triangles, family.tolerance, numbers);
            ASSERT_EQ(expected.apart, found) << family.name << " round " << round;
            if (found) {
                ASSERT_EQ(expected.numbers, numbers) << family.name << " round " << round;
                ++clustered;
                // Counts passing rounds that PointsKeptApart also passes, where every cluster
                // holds a single distinct value; the check below needs clustered to exceed this by
                // more than 20.
                apart += PointsKeptApart(triangles, family.tolerance);
            }
        }
        // Clusters of several values are found, not only values kept apart.
        EXPECT_GT(clustered, apart + 20) << family.name;
    }
}

TEST(PointsClustered, TolerancesAndCornersThatDecideAtOnce) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<MeshTriangle> unit = {Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})};
    const struct {
        const char* name;
        std::vector<MeshTriangle> triangles;
        double tolerance;
        bool clustered;
    } cases[] = {
        {"no positive tolerance", unit, 0.0, false},
        {"no number as tolerance", unit, std::nan(""), false},
        {"infinite tolerance", unit, inf, false},
        {"infinite corner", {Triangle({0, 0, 0}, {inf, 0, 0}, {0, 1, 0})}, 0.4, false},
        {"beyond the plain cells", {Triangle({1e300, 0, 0}, {0, 1, 0}, {0, 0, 1})}, 0.4, false},
        {"two copies", {Triangle({0, 0, 0}, {1e-9, 0, 0}, {0, 1, 0})}, 0.4, true},
        {"a chain of three", {Triangle({0, 0, 0}, {0.3, 0, 0}, {0.6, 0, 0})}, 0.4, false},
    };
    // Two copies 1e-9 apart form one cluster and pass; the chain 0, 0.3, 0.6 fails as traced in
    // ClusterReference; the finite 1e300 corner is still expected to fail.
    for (const auto& c : cases) {
        std::vector<uint32_t> numbers;
        EXPECT_EQ(c.clustered, PointsClustered(c.triangles, c.tolerance, numbers)) << c.name;
    }
}

} // namespace

// Meshes of many different values (the value tables grow several times):
// every corner its own lattice point, or a copy of it beside it, the last
// corners moved next to the first (a near pair, a chain of three), checked
// against comparing every pair.
TEST(PointsKeptApart, ManyDifferentValuesAgreeWithComparingEveryPair) {
    const struct {
        const char* name;
        int triangles;
        double copy;   // a copy this far off follows every corner (0: none)
        int near;      // the last near corners moved 0.3, 0.6, .. from the first
        bool apart;    // the answer for corners kept apart
        bool clusters; // the answer for clusters
    } cases[] = {
        {"one triangle", 1, 0.0, 0, true, true},
        {"every corner new", 700, 0.0, 0, true, true},
        {"every corner new, a near pair last", 700, 0.0, 1, false, true},
        {"every corner new, a chain last", 700, 0.0, 2, false, false},
        {"every corner with a copy", 350, 1e-6, 0, false, true},
        {"copies and a chain last", 350, 1e-6, 2, false, false},
    };
    // Below the lattice step of 1, so distinct lattice points are never near and only the copies
    // and moved corners decide.
    const double tolerance = 0.4;
    std::mt19937_64 random(23);
    for (const auto& c : cases) {
        // Lattice points in a shuffled order, so that cells fill unevenly.
        std::vector<SG_POINT> lattice;
        // 13 cubed is 2197 points, enough for the 2100 corners of 700 triangles.
        for (int x = 0; x < 13; ++x)
            for (int y = 0; y < 13; ++y)
                for (int z = 0; z < 13; ++z)
                    lattice.push_back({x * 1.0, y * 1.0, z * 1.0});
        std::shuffle(lattice.begin(), lattice.end(), random);
        std::vector<SG_POINT> corners;
        // With copies, each point adds two corners, so the count can pass 3 * triangles by one
        // when that is odd; the resize trims it.
        for (const SG_POINT& p : lattice) {
            if (corners.size() >= 3 * static_cast<std::size_t>(c.triangles))
                break;
            corners.push_back(p);
            if (c.copy > 0.0)
                corners.push_back({p.x + c.copy, p.y, p.z});
        }
        corners.resize(3 * static_cast<std::size_t>(c.triangles));
        // k = 1 puts the last corner 0.3 from the first in x, a near pair. k = 2 also puts the one
        // before it 0.6 away, near the last but not the first, a chain that clusters reject.
        for (int k = 1; k <= c.near; ++k)
            corners[corners.size() - static_cast<std::size_t>(k)] = {
                corners.front().x + 0.3 * k, corners.front().y, corners.front().z};
        std::vector<MeshTriangle> triangles;
        for (std::size_t i = 0; i < corners.size(); i += 3)
            triangles.push_back(Triangle(corners[i], corners[i + 1], corners[i + 2]));

        const Answer expected = Reference(triangles, tolerance);
        std::vector<uint32_t> numbers;
        // The same list is then passed to PointsClustered, whose numbers are compared only when it
        // passes.
        EXPECT_EQ(c.apart, PointsKeptApart(triangles, tolerance, &numbers)) << c.name;
        EXPECT_EQ(expected.apart, c.apart) << c.name;
        if (c.apart)
            EXPECT_EQ(expected.numbers, numbers) << c.name;

        const Answer clustered = ClusterReference(triangles, tolerance);
        EXPECT_EQ(c.clusters, PointsClustered(triangles, tolerance, numbers)) << c.name;
        EXPECT_EQ(clustered.apart, c.clusters) << c.name;
        if (c.clusters)
            EXPECT_EQ(clustered.numbers, numbers) << c.name;
    }
}
