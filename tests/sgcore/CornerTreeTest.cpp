// The corner tree's ear test against looking at every point, on random
// points (fixed seeds): lattices with many points on one line, so that the
// tree's splits fall on points, and corners added and removed as the
// clipping does.
#include "src/CornerTree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using sgkernel::BlocksEar;
using sgkernel::CornerTree;
using sgkernel::PlaneBox;
using sgkernel::Point2;
using sgkernel::Turn;

namespace {

// Builds the triangle's bounding box for BlocksEar and tries every point whose corner count is
// positive, so points with a count of zero are treated as absent.
bool AnyBlockingByEveryPoint(const std::vector<Point2>& points, const std::vector<int>& corners,
                             const Point2& a, const Point2& b, const Point2& c) {
    const PlaneBox box{std::min({a.u, b.u, c.u}), std::max({a.u, b.u, c.u}),
                       std::min({a.v, b.v, c.v}), std::max({a.v, b.v, c.v})};
    for (std::size_t i = 0; i < points.size(); ++i)
        if (corners[i] > 0 && BlocksEar(a, b, c, box, points[i]))
            return true;
    return false;
}

TEST(CornerTree, AnyBlockingAsEveryPointSays) {
    const struct {
        const char* name;
        int points;
        int lattice; // lattice steps along each side
        double step;
        double offset;
    } families[] = {
        {"few points, coarse lattice", 20, 4, 1.0, 0.0},
        {"many points on few lines", 400, 6, 0.5, 0.0},
        {"many points, fine lattice", 600, 60, 0.05, 0.0},
        {"far from the origin", 300, 20, 0.3, 1e4},
    };
    std::mt19937_64 random(23);
    for (const auto& family : families) {
        std::uniform_int_distribution<int> cell(0, family.lattice);
        std::uniform_int_distribution<int> count(0, 2);
        int blocked = 0, clear = 0;
        for (int round = 0; round < 40; ++round) {
            std::vector<Point2> points(static_cast<std::size_t>(family.points));
            // Each point starts with 0 to 2 corners; the tree is built from these counts and must
            // then follow every later Add and Remove.
            std::vector<int> corners(points.size());
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Points snap to lattice cells, so many share a line or repeat exactly; the offset
                // moves the last family to near 1e4 in u.
                points[i] = {family.offset + cell(random) * family.step,
                             cell(random) * family.step};
                corners[i] = count(random);
            }
            CornerTree tree(points, corners);
            // The tree must be usable for every family, including the fine and far-off lattices.
            ASSERT_TRUE(tree.Usable()) << family.name;
            std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
            for (int query = 0; query < 200; ++query) {
                // Corners come and go between the questions.
                const std::size_t changed = pick(random);
                // A corner is removed only from a point that still has one, so counts never drop
                // below zero; in every other case one is added.
                if (count(random) == 0 && corners[changed] > 0) {
                    --corners[changed];
                    tree.Remove(static_cast<int>(changed));
                } else {
                    ++corners[changed];
                    tree.Add(static_cast<int>(changed));
                }
                const Point2 a = points[pick(random)], b = points[pick(random)],
                             c = points[pick(random)];
                // Only triangles with Turn above 1e-6 are asked about, which drops the collinear
                // picks that lattices often produce.
                if (!(Turn(a, b, c) > 1e-6))
                    continue;
                const bool expected = AnyBlockingByEveryPoint(points, corners, a, b, c);
                ASSERT_EQ(expected, tree.AnyBlocking(a, b, c))
                    << family.name << " round " << round << " query " << query;
                ++(expected ? blocked : clear);
            }
        }
        // Both answers are asked for, not just one.
        EXPECT_GT(blocked, 20) << family.name;
        EXPECT_GT(clear, 20) << family.name;
    }
}

} // namespace
