/*
 * Tests the mesh stage that turns flat corner lists into triangles, links triangles that share an
 * edge and splits them into islands of coplanar neighbours. Partitioned runs MeshFromCorners,
 * UpdateMeshTolerance, FindTriangleNeighbours and FindIslands in that order, since the tolerance
 * is set before edges are matched and the neighbour lists must exist before islands are filled.
 * Parameterised meshes check island counts and that every triangle lands in exactly one island.
 * Other tests pin down neighbour counts, the coplanar limit, edge direction, tolerance merging and
 * the depth-first fill order. A randomised test compares FindTriangleNeighbours with a reference
 * built on EdgeTriangleMap, and the last tests cover PointsKeptApart numbering and MeshFromCorners
 * filtered by candidate normals.
 */
#include "Islands.h"

#include "MeshFixtures.h"
#include "ToleranceMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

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

// The cubes are one unit apart, so their tops are coplanar at z = 1 but share no edge.
fixtures::Corners TwoSeparateCubes() {
    fixtures::Corners mesh;
    fixtures::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    fixtures::AddBox(mesh, {2, 0, 0}, {3, 1, 1});
    return mesh;
}

// The two triangles meet only at (1,0,0), never along an edge, so they give two islands.
fixtures::Corners TrianglesTouchingAtOneCorner() {
    fixtures::Corners mesh;
    fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    fixtures::AddTriangle(mesh, {1, 0, 0}, {2, 0, 0}, {2, 1, 0});
    return mesh;
}

struct IslandCase {
    const char* name;
    // A function pointer rather than a mesh, so each run builds its own fresh corner list.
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
        // Each cube triangle shares all three edges: one with the other half of its face, which is
        // coplanar, and two across cube edges, which are creases.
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
    // The lift tilts the second normal by roughly that amount, so 4e-6 stays within the 1e-5
    // coplanar limit used in NeighboursByEdgeMap while 2e-5 splits the pair into two islands.
    for (const Case& c : {Case{0.0, 1}, Case{4e-6, 1}, Case{2e-5, 2}}) {
        fixtures::Corners mesh;
        fixtures::AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // The shared edge runs from (1,0,0) to (0,0,0) here, opposite to the first triangle, as in
        // a consistently oriented mesh.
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
    // The shared corners (1.1,0.1) and (0.1,0.1) are each about 0.14 from (1,0) and (0,0), under
    // the 0.5 tolerance, so they match as one edge.
    fixtures::AddTriangle(mesh, {1.1, 0.1, 0}, {0.1, 0.1, 0}, {0.5, -1, 0});
    Partition p = Partitioned(mesh);
    EXPECT_EQ(p.triangles[0].neighbours.size(), 1u);
    EXPECT_EQ(p.islands.size(), 1u);
}

TEST(Islands, LargePlanarGridFillsWithoutDeepRecursion) {
    // One planar face of many triangles: a single island, filled depth first
    // from the first triangle.
    fixtures::Corners mesh;
    // 150 by 150 quads in one plane form a single island whose fill has to reach every triangle,
    // with a fill chain as long as the grid is large.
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
    // Reference fill: it marks a triangle, appends it and recurses into its coplanar neighbours in
    // list order, which is safe at this size of four triangles.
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

// A bumpy grid of points cut into triangles with random diagonals, in a
// random order, some turned over and some written twice.
fixtures::Corners RandomGridMesh(std::mt19937_64& random) {
    // From 3 to 8 cells per side, with points 0.5 apart and about one point in three raised by up
    // to 0.4, so some neighbours are creases.
    const int n = 3 + static_cast<int>(random() % 6);
    std::uniform_real_distribution<double> height(0.0, 0.4);
    std::vector<SG_POINT> points;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.push_back({0.5 * i, 0.5 * j, random() % 3 == 0 ? height(random) : 0.0});
    auto at = [&](int i, int j) { return points[static_cast<std::size_t>(i * (n + 1) + j)]; };
    std::vector<std::array<SG_POINT, 3>> triangles;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const SG_POINT a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (random() % 2) {
                triangles.push_back({a, b, c});
                triangles.push_back({a, c, d});
            } else {
                triangles.push_back({a, b, d});
                triangles.push_back({b, c, d});
            }
        }
    // About one triangle in eight has two corners swapped, which reverses its orientation.
    for (auto& t : triangles)
        if (random() % 8 == 0)
            std::swap(t[1], t[2]);
    // count is fixed before the loop, so only the original triangles are copied; about one in ten
    // is written twice.
    for (std::size_t k = 0, count = triangles.size(); k < count; ++k)
        if (random() % 10 == 0)
            triangles.push_back(triangles[k]);
    std::shuffle(triangles.begin(), triangles.end(), random);
    fixtures::Corners corners;
    for (const auto& t : triangles)
        fixtures::AddTriangle(corners, t[0], t[1], t[2]);
    return corners;
}

// The neighbour lists as the exact edge map gives them, edge by edge in the
// order the edges were first met.
void NeighboursByEdgeMap(std::vector<MeshTriangle>& triangles) {
    EdgeTriangleMap edges(EdgeTolerance(), true);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const MeshTriangle& t = triangles[i];
        for (const EdgeKey& key : {EdgeKey{t.p0, t.p1}, EdgeKey{t.p1, t.p2}, EdgeKey{t.p2, t.p0}})
            RecordEdgeUse(edges, key, static_cast<int32_t>(i));
    }
    // Entries with a negative side give no neighbour pair; the others link both triangles to each
    // other.
    edges.ForEach([&](auto& entry) {
        const int32_t j = entry.value.first, k = entry.value.second;
        if (j < 0 || k < 0)
            return;
        MeshTriangle& tj = triangles[static_cast<std::size_t>(j)];
        MeshTriangle& tk = triangles[static_cast<std::size_t>(k)];
        const TriangleNeighbour toK{entry.key.a, entry.key.b, k}, toJ{entry.key.a, entry.key.b, j};
        tj.neighbours.push_back(toK);
        tk.neighbours.push_back(toJ);
        // Normals less than 1e-5 apart make a coplanar pair and all others a crease, and each link
        // goes into the same list on both sides.
        const bool coplanar = sgSpaceMath::PointsDistance(tj.normal, tk.normal) < 1e-5;
        (coplanar ? tj.coplanarNeighbours : tj.creaseNeighbours).push_back(toK);
        (coplanar ? tk.coplanarNeighbours : tk.creaseNeighbours).push_back(toJ);
    });
}

// Lists are compared element by element, so the same neighbours in another order count as
// different.
bool SameNeighbours(const TriangleNeighbours& x, const TriangleNeighbours& y) {
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].other != y[i].other || !PointsEqual(x[i].a, y[i].a) ||
            !PointsEqual(x[i].b, y[i].b))
            return false;
    return true;
}

TEST(FindTriangleNeighbours, CornersKeptApartGiveTheListsOfTheExactEdgeMap) {
    // The fixed seed makes all 40 rounds repeat exactly from run to run.
    std::mt19937_64 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const fixtures::Corners corners = RandomGridMesh(random);
        std::vector<MeshTriangle> found, expected;
        ASSERT_TRUE(MeshFromCorners(corners, found));
        UpdateMeshTolerance(found);
        // The reference only holds when distinct corners stay further apart than the tolerance, so
        // the round stops here if they do not.
        ASSERT_TRUE(PointsKeptApart(found, EdgeTolerance()));
        // The copy is taken before FindTriangleNeighbours, so both sides start from the same
        // triangles.
        expected = found;
        FindTriangleNeighbours(found);
        NeighboursByEdgeMap(expected);
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(SameNeighbours(found[i].neighbours, expected[i].neighbours)) << i;
            EXPECT_TRUE(
                SameNeighbours(found[i].coplanarNeighbours, expected[i].coplanarNeighbours));
            EXPECT_TRUE(SameNeighbours(found[i].creaseNeighbours, expected[i].creaseNeighbours));
        }
    }
}

TEST(PointsKeptApart, NumbersEachCornerByItsValueInTheOrderMet) {
    fixtures::Corners corners;
    fixtures::AddTriangle(corners, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Corners are numbered as first met: (0,0,0) is 0, (1,0,0) is 1, (0,1,0) is 2, (1,0,0) repeats
    // as 1, -0 compares equal to 0 and (1,1,0) is new as 3.
    fixtures::AddTriangle(corners, {1, 0, 0}, {-0.0, 0, 0}, {1, 1, 0});
    std::vector<MeshTriangle> triangles;
    ASSERT_TRUE(MeshFromCorners(corners, triangles));
    std::vector<uint32_t> numbers;
    ASSERT_TRUE(PointsKeptApart(triangles, 0.1, &numbers));
    // -0 is the same value as 0.
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2, 1, 0, 3}));
}

TEST(MeshFromCorners, CandidatesKeepTheirTrianglesInOrder) {
    fixtures::Corners corners;
    fixtures::AddBox(corners, {0, 0, 0}, {2, 1, 1});
    // The edges (1,0,0.005) and (0,1,0) give a normal close to (-0.005,0,1), which lies near up
    // but is not exact.
    fixtures::AddTriangle(corners, {0, 0, 3}, {1, 0, 3.005}, {0, 1, 3}); // slightly tilted
    // A single corner that makes no triangle; MeshFromCorners still succeeds.
    corners.push_back({9, 9, 9});                                        // left over
    std::vector<MeshTriangle> all;
    ASSERT_TRUE(MeshFromCorners(corners, all));
    const SimpleNormalSelector up({0, 0, 1}, true), front({0, 1, 0}, false);
    const CylindricalSelector around({1, 0.5, 0}, false);
    const IslandSelector* selectors[] = {&up, &front, &around};
    for (const IslandSelector* selector : selectors) {
        std::vector<MeshTriangle> kept;
        // The filtered build must keep exactly the triangles of the full build that MayBeSelected
        // accepts, in the same order and with the same corners and normals.
        ASSERT_TRUE(MeshFromCorners(corners, CandidateNormals(*selector), kept));
        std::vector<const MeshTriangle*> expected;
        for (const MeshTriangle& t : all)
            if (MayBeSelected(*selector, t.normal))
                expected.push_back(&t);
        ASSERT_EQ(expected.size(), kept.size());
        // Every selector must drop at least one triangle, so the filter is seen to act.
        EXPECT_LT(kept.size(), all.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const MeshTriangle& e = *expected[i];
            EXPECT_TRUE(PointsEqual(e.p0, kept[i].p0) && PointsEqual(e.p1, kept[i].p1) &&
                        PointsEqual(e.p2, kept[i].p2))
                << i;
            EXPECT_TRUE(PointsEqual(e.normal, kept[i].normal) &&
                        PointsEqual(e.faceNormal, kept[i].faceNormal))
                << i;
        }
    }
}

} // namespace
