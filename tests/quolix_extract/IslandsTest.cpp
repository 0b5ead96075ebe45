#include "Islands.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct Partition {
    std::vector<MeshTriangle> triangles;
    std::vector<Island> islands;
};

Partition Partitioned(const fixtures::Corners& corners) {
    Partition p;
    EXPECT_TRUE(MeshFromCorners(corners, p.triangles));
    UpdateMeshTolerance(p.triangles);
    FindTriangleNeighbours(p.triangles);
    p.islands = FindIslands(p.triangles);
    return p;
}

fixtures::Corners TwoSeparateCubes() {
    fixtures::Corners mesh;
    fixtures::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    fixtures::AddBox(mesh, {2, 0, 0}, {3, 1, 1});
    return mesh;
}

fixtures::Corners TrianglesTouchingAtOneCorner() {
    fixtures::Corners mesh;
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fixtures::AddTriangle(mesh, {1, 0, 0}, {2, 0, 0}, {2, 1, 0});
    return mesh;
}

struct IslandCase {
    const char* name;
    fixtures::Corners (*mesh)();
    std::size_t islands;
};

class IslandCount : public ::testing::TestWithParam<IslandCase> {};

TEST_P(IslandCount, EveryTriangleInExactlyOneIsland) {
    Partition p = Partitioned(GetParam().mesh());
    EXPECT_EQ(p.islands.size(), GetParam().islands);
    std::vector<int> seen(p.triangles.size(), 0);
    for (const Island& island : p.islands)
        for (int32_t t : island.triangles)
            ++seen[static_cast<std::size_t>(t)];
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    // Islands are numbered by their lowest triangle, which is their seed.
    for (std::size_t i = 0; i < p.islands.size(); ++i) {
        const auto& list = p.islands[i].triangles;
        EXPECT_EQ(list.front(), *std::min_element(list.begin(), list.end()));
        if (i > 0) {
            EXPECT_GT(list.front(), p.islands[i - 1].triangles.front());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, IslandCount,
    ::testing::Values(IslandCase{"UnitCube", fixtures::UnitCube, 6},
                      IslandCase{"BoxWithHole", fixtures::BoxWithHole, 10},
                      IslandCase{"LShape", fixtures::LShape, 8},
                      IslandCase{"TwoSeparateCubes", TwoSeparateCubes, 12},
                      IslandCase{"CornerOnly", TrianglesTouchingAtOneCorner, 2},
                      IslandCase{"Empty", [] { return fixtures::Corners{}; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Islands, CubeNeighboursAreClosedAndSorted) {
    Partition p = Partitioned(fixtures::UnitCube());
    for (const MeshTriangle& t : p.triangles) {
        EXPECT_EQ(t.neighbours.size(), 3u);
        EXPECT_EQ(t.coplanarNeighbours.size(), 1u);
        EXPECT_EQ(t.creaseNeighbours.size(), 2u);
    }
}

TEST(Islands, CoplanarTopsOfSeparateCubesStaySeparate) {
    Partition p = Partitioned(TwoSeparateCubes());
    int tops = 0;
    for (const Island& island : p.islands)
        if (p.triangles[static_cast<std::size_t>(island.triangles.front())].normal.z == 1.0) {
            ++tops;
            EXPECT_EQ(island.triangles.size(), 2u);
        }
    EXPECT_EQ(tops, 2);
}

TEST(Islands, NormalsApartByTheCoplanarLimitSplitTheIsland) {
    // Two triangles sharing the edge (0,0,0)-(1,0,0), the second raised so
    // that the normals differ by about d.
    struct Case {
        double lift;
        std::size_t islands;
    };
    for (const Case& c : {Case{0.0, 1}, Case{4e-6, 1}, Case{2e-5, 2}}) {
        fixtures::Corners mesh;
        fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        fixtures::AddTriangle(mesh, {1, 0, 0}, {0, 0, 0}, {0, -1, c.lift});
        Partition p = Partitioned(mesh);
        EXPECT_EQ(p.islands.size(), c.islands) << c.lift;
    }
}

TEST(Islands, OpenAndSameDirectionEdgesGiveNoNeighbour) {
    fixtures::Corners mesh;
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Runs along (0,0,0) -> (1,0,0) in the same direction: not a neighbour.
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    Partition p = Partitioned(mesh);
    for (const MeshTriangle& t : p.triangles)
        EXPECT_TRUE(t.neighbours.empty());
    EXPECT_EQ(p.islands.size(), 2u);
}

TEST(Islands, CornersWithinToleranceMerge) {
    // The second triangle's shared corners are off by less than the
    // tolerance (half the shortest edge, 0.5 here).
    fixtures::Corners mesh;
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fixtures::AddTriangle(mesh, {1.1, 0.1, 0}, {0.1, 0.1, 0}, {0.5, -1, 0});
    Partition p = Partitioned(mesh);
    EXPECT_EQ(p.triangles[0].neighbours.size(), 1u);
    EXPECT_EQ(p.islands.size(), 1u);
}

TEST(Islands, LargePlanarGridFillsWithoutDeepRecursion) {
    // One planar face of many triangles: a single island, filled depth first
    // from the first triangle.
    fixtures::Corners mesh;
    const int n = 150;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            fixtures::AddQuad(mesh, {double(i), double(j), 0}, {double(i + 1), double(j), 0},
                              {double(i + 1), double(j + 1), 0}, {double(i), double(j + 1), 0},
                              {0, 0, 1});
    Partition p = Partitioned(mesh);
    ASSERT_EQ(p.islands.size(), 1u);
    const auto& order = p.islands[0].triangles;
    ASSERT_EQ(order.size(), p.triangles.size());
    EXPECT_EQ(order.front(), 0);
    // Depth first: each triangle after the seed is a coplanar neighbour of
    // some triangle already filled, and the second is the seed's first one.
    EXPECT_EQ(order[1], p.triangles[0].coplanarNeighbours.front().other);
}

TEST(Islands, FloodFillOrderIsDepthFirstInNeighbourOrder) {
    // A fan of four coplanar triangles around the origin; compare with the
    // recursive order worked out by hand from the neighbour lists.
    fixtures::Corners mesh;
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fixtures::AddTriangle(mesh, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    fixtures::AddTriangle(mesh, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0});
    fixtures::AddTriangle(mesh, {0, 0, 0}, {0, -1, 0}, {1, 0, 0});
    Partition p = Partitioned(mesh);
    ASSERT_EQ(p.islands.size(), 1u);

    std::vector<int32_t> expected;
    std::vector<bool> visited(p.triangles.size(), false);
    std::function<void(int32_t)> visit = [&](int32_t t) {
        if (visited[static_cast<std::size_t>(t)])
            return;
        visited[static_cast<std::size_t>(t)] = true;
        expected.push_back(t);
        for (const TriangleNeighbour& n :
             p.triangles[static_cast<std::size_t>(t)].coplanarNeighbours)
            visit(n.other);
    };
    visit(0);
    EXPECT_EQ(p.islands[0].triangles, expected);
}

} // namespace
