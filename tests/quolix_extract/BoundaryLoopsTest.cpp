#include "BoundaryLoops.h"
#include "Islands.h"

#include "MeshFixtures.h"
#include "ToleranceMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

std::vector<MeshTriangle> Mesh(const fixtures::Corners& corners) {
    std::vector<MeshTriangle> triangles;
    EXPECT_TRUE(MeshFromCorners(corners, triangles));
    UpdateMeshTolerance(triangles);
    return triangles;
}

double SignedArea(const Loop& loop) {
    // In the x-z plane, seen from -y (the wall target).
    double a = 0.0;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        a += loop[i].x * loop[i + 1].z - loop[i + 1].x * loop[i].z;
    return a / 2.0;
}

TEST(DropTargetAxis, DropsOnlyTheAxisOfAnAxisAlignedTarget) {
    struct Case {
        SG_POINT target, expected;
    };
    const SG_POINT p{1, 2, 3};
    const Case cases[] = {{{0, -1, 0}, {1, 0, 3}},   {{0, 1, 0}, {1, 0, 3}}, {{0, 0, 1}, {1, 2, 0}},
                          {{2, 0, 0}, {0, 2, 3}},    {{1, 1, 0}, {1, 2, 3}}, {{0, 0, 0}, {0, 0, 0}},
                          {{0, -5e-6, 1}, {1, 2, 0}}};
    for (const Case& c : cases) {
        const SG_POINT q = DropTargetAxis(p, c.target);
        EXPECT_EQ(q.x, c.expected.x);
        EXPECT_EQ(q.y, c.expected.y);
        EXPECT_EQ(q.z, c.expected.z);
    }
}

TEST(TraceBoundaryLoops, RectangleOnFourCornersIsOneClosedLoopOfFivePoints) {
    // A wall face at y = 0, facing -y, 4 long and 2 high.
    fixtures::Corners corners;
    fixtures::AddQuad(corners, {0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}, {0, -1, 0});
    std::vector<Loop> loops;
    ASSERT_TRUE(TraceBoundaryLoops(Mesh(corners), {0, -1, 0}, std::nullopt, loops));
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 5u);
    EXPECT_TRUE(PointsCoincide(loops[0].front(), loops[0].back()));
    for (const SG_POINT& p : loops[0])
        EXPECT_EQ(p.y, 0.0);
    // Counter-clockwise about the face's normal (-y): positive area seen from -y.
    EXPECT_DOUBLE_EQ(SignedArea(loops[0]), 8.0);
}

TEST(TraceBoundaryLoops, FaceWithOpeningGivesOuterAndHoleLoops) {
    // The top of the block with a hole, as a slab layer face seen along +z.
    fixtures::Corners block = fixtures::BoxWithHole();
    fixtures::Corners top(block.begin() + 24, block.begin() + 48);
    std::vector<Loop> loops;
    ASSERT_TRUE(TraceBoundaryLoops(Mesh(top), {0, 0, 1}, std::nullopt, loops));
    ASSERT_EQ(loops.size(), 2u);
    double areas[2];
    for (int i = 0; i < 2; ++i) {
        double a = 0.0;
        const Loop& l = loops[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.size(), 5u);
        for (std::size_t k = 0; k + 1 < l.size(); ++k) {
            a += l[k].x * l[k + 1].y - l[k + 1].x * l[k].y;
            EXPECT_EQ(l[k].z, 0.0);
        }
        areas[i] = a / 2.0;
    }
    // One counter-clockwise outline of 9, one clockwise hole of 1.
    EXPECT_TRUE((areas[0] == 9.0 && areas[1] == -1.0) || (areas[0] == -1.0 && areas[1] == 9.0));
}

TEST(TraceBoundaryLoops, OriginIsSubtractedWithItsAxisDropped) {
    fixtures::Corners corners;
    fixtures::AddQuad(corners, {2, 5, 1}, {6, 5, 1}, {6, 5, 3}, {2, 5, 3}, {0, -1, 0});
    std::vector<Loop> loops;
    ASSERT_TRUE(TraceBoundaryLoops(Mesh(corners), {0, -1, 0}, SG_POINT{2, 7, 1}, loops));
    ASSERT_EQ(loops.size(), 1u);
    double xmin = 1e9, zmin = 1e9, xmax = -1e9;
    for (const SG_POINT& p : loops[0]) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        zmin = std::min(zmin, p.z);
        EXPECT_EQ(p.y, 0.0);
    }
    EXPECT_EQ(xmin, 0.0);
    EXPECT_EQ(xmax, 4.0);
    EXPECT_EQ(zmin, 0.0);
}

TEST(TraceBoundaryLoops, BoundaryThatDoesNotCloseEndsWithFailure) {
    // The second triangle runs along the shared edge in the same direction
    // as the first: its outline cannot be walked back to its start.
    fixtures::Corners corners;
    fixtures::AddTriangle(corners, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fixtures::AddTriangle(corners, {0, 0, 0}, {1, 0, 0}, {1, -1, 0});
    std::vector<Loop> loops;
    EXPECT_FALSE(TraceBoundaryLoops(Mesh(corners), {0, 0, 1}, std::nullopt, loops));
}

TEST(TraceBoundaryLoops, CornersThatNoLookupFindsEndWithFailure) {
    // A point that lies at no distance from itself, or a tolerance that
    // keeps every point apart even from itself: the walk cannot go on from
    // such a corner, and no loop through it is made up.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        fixtures::Corners corners;
    };
    fixtures::Corners withNan;
    fixtures::AddQuad(withNan, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1});
    fixtures::AddTriangle(withNan, {3, 0, 0}, {4, 0, 0}, {nan, 1, 0});
    fixtures::Corners nanFirst;
    fixtures::AddTriangle(nanFirst, {nan, 0, 0}, {4, 0, 0}, {4, 1, 0});
    fixtures::AddQuad(nanFirst, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1});
    fixtures::Corners zeroEdge;
    fixtures::AddQuad(zeroEdge, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1});
    fixtures::AddTriangle(zeroEdge, {3, 0, 0}, {3, 0, 0}, {4, 1, 0});
    const Case cases[] = {{"corner not a number", withNan},
                          {"first corner not a number", nanFirst},
                          {"edge of no length", zeroEdge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Loop> loops;
        EXPECT_FALSE(TraceBoundaryLoops(Mesh(c.corners), {0, 0, 1}, std::nullopt, loops));
    }
}

// A flat grid cut into triangles with random diagonals, with random holes
// left out, in a random order.
fixtures::Corners RandomHoledGrid(std::mt19937_64& random) {
    const int n = 3 + static_cast<int>(random() % 6);
    fixtures::Corners corners;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i > 0 && j > 0 && i + 1 < n && j + 1 < n && random() % 4 == 0)
                continue;
            const SG_POINT a{0.5 * i, 0.5 * j, 0}, b{0.5 * i + 0.5, 0.5 * j, 0},
                c{0.5 * i + 0.5, 0.5 * j + 0.5, 0}, d{0.5 * i, 0.5 * j + 0.5, 0};
            if (random() % 2)
                fixtures::AddQuad(corners, a, b, c, d, {0, 0, 1});
            else
                fixtures::AddQuad(corners, b, c, d, a, {0, 0, 1});
        }
    std::vector<std::array<SG_POINT, 3>> triangles;
    for (std::size_t k = 0; k < corners.size(); k += 3)
        triangles.push_back({corners[k], corners[k + 1], corners[k + 2]});
    std::shuffle(triangles.begin(), triangles.end(), random);
    corners.clear();
    for (const auto& t : triangles)
        fixtures::AddTriangle(corners, t[0], t[1], t[2]);
    return corners;
}

// Three far triangles whose corners nearly touch in a chain: the first and
// the last corner of the chain lie a tolerance apart, the middle one within
// it of both, so the corners form no clusters.
void AddFarChain(fixtures::Corners& corners, double tolerance) {
    fixtures::AddTriangle(corners, {100, 0, 0}, {101, 0, 0}, {101, 1, 0});
    fixtures::AddTriangle(corners, {101 + 0.6 * tolerance, 1, 0}, {102, 1, 0}, {102, 2, 0});
    fixtures::AddTriangle(corners, {101 + 1.2 * tolerance, 1, 0}, {103, 1, 0}, {103, 2, 0});
}

// The loops of a mesh alone and with the far chain (matched within the
// tolerance), those of the chain left out: the same points.
void ExpectLoopsOfTheToleranceMaps(const fixtures::Corners& mesh) {
    std::vector<MeshTriangle> alone = Mesh(mesh);
    const double tolerance = PointTolerance();
    fixtures::Corners withFar = mesh;
    AddFarChain(withFar, tolerance);
    std::vector<MeshTriangle> near;
    ASSERT_TRUE(MeshFromCorners(withFar, near));
    std::vector<uint32_t> numbers;
    ASSERT_FALSE(PointsClustered(near, tolerance, numbers));

    std::vector<Loop> byNumbers, byTolerance;
    ASSERT_TRUE(TraceBoundaryLoops(alone, {0, 0, 1}, std::nullopt, byNumbers));
    ASSERT_TRUE(TraceBoundaryLoops(near, {0, 0, 1}, std::nullopt, byTolerance));
    byTolerance.erase(std::remove_if(byTolerance.begin(), byTolerance.end(),
                                     [](const Loop& l) { return l.front().x >= 100; }),
                      byTolerance.end());
    ASSERT_EQ(byNumbers.size(), byTolerance.size());
    for (std::size_t l = 0; l < byNumbers.size(); ++l) {
        ASSERT_EQ(byNumbers[l].size(), byTolerance[l].size());
        for (std::size_t k = 0; k < byNumbers[l].size(); ++k)
            EXPECT_TRUE(PointsEqual(byNumbers[l][k], byTolerance[l][k]));
    }
}

TEST(TraceBoundaryLoops, MatchingByValueAndWithinToleranceGiveTheSameLoops) {
    // A grid whose corners are kept apart (matched by value); the grid's
    // loops must not notice the far chain.
    std::mt19937_64 random(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const fixtures::Corners grid = RandomHoledGrid(random);
        const std::vector<MeshTriangle> alone = Mesh(grid);
        ASSERT_TRUE(PointsKeptApart(alone, PointTolerance()));
        ExpectLoopsOfTheToleranceMaps(grid);
    }
}

TEST(TraceBoundaryLoops, MatchingByClusterAndWithinToleranceGiveTheSameLoops) {
    // The same with some corners moved off by far less than the tolerance, as
    // the copies of a crease point come out of unfolding: matched by cluster.
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> tiny(-1e-12, 1e-12);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        fixtures::Corners grid = RandomHoledGrid(random);
        for (SG_POINT& p : grid)
            if (random() % 3 == 0) {
                p.x += tiny(random);
                p.y += tiny(random);
            }
        const std::vector<MeshTriangle> alone = Mesh(grid);
        std::vector<uint32_t> numbers;
        ASSERT_TRUE(PointsClustered(alone, PointTolerance(), numbers));
        ASSERT_FALSE(PointsKeptApart(alone, PointTolerance()));
        ExpectLoopsOfTheToleranceMaps(grid);
    }
}

TEST(TraceBoundaryLoops, LoopsThatShareACornerBothClose) {
    // Two squares of one face meeting at the corner (1, 1): the walk must not
    // leave along the edge that ends there.
    fixtures::Corners corners;
    fixtures::AddQuad(corners, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1});
    fixtures::AddQuad(corners, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 0, 1});
    std::vector<Loop> loops;
    ASSERT_TRUE(TraceBoundaryLoops(Mesh(corners), {0, 0, 1}, std::nullopt, loops));
    std::size_t points = 0;
    for (const Loop& l : loops) {
        EXPECT_TRUE(PointsCoincide(l.front(), l.back()));
        points += l.size() - 1;
    }
    EXPECT_EQ(points, 8u); // every boundary edge used once
}

TEST(FlattenGroup, TiltKeepsHorizontalEdgesHorizontal) {
    // A face turned by 30 degrees in plan and leaning back by 10 degrees;
    // its bottom edge is horizontal.
    const double pi = 3.141592653589793, turn = pi / 6, t = pi / 18;
    const SG_POINT d{std::cos(turn), std::sin(turn), 0}, back{-std::sin(turn), std::cos(turn), 0};
    const SG_POINT rise = back * (2 * std::sin(t)) + SG_POINT{0, 0, 2 * std::cos(t)};
    const SG_POINT a{1, 1, 0}, b = a + d * 4.0;
    fixtures::Corners corners;
    fixtures::AddQuad(corners, a, b, b + rise, a + rise, back * -1.0);
    std::vector<MeshTriangle> triangles = Mesh(corners);
    std::vector<Island> islands(1);
    islands[0].triangles = {0, 1};

    auto bottomDrop = [&](bool tilted) {
        const FlatGroup flat =
            FlattenGroup(triangles, islands, IslandGroup{0}, {0, -1, 0}, tilted, a);
        SG_POINT p = flat.triangles[0].p0, q = flat.triangles[0].p1; // a and b moved
        for (const MeshTriangle& tri : flat.triangles)
            for (const SG_POINT& c : {tri.p0, tri.p1, tri.p2})
                EXPECT_NEAR(c.y, flat.triangles[0].p0.y, 1e-12); // square to the target
        EXPECT_NEAR(sgSpaceMath::PointsDistance(p, *flat.origin), 0.0, 1e-12);
        return q.z - p.z;
    };
    EXPECT_NEAR(bottomDrop(true), 0.0, 1e-12);
    EXPECT_GT(std::fabs(bottomDrop(false)), 1e-3);
}

} // namespace
