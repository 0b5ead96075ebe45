#include "Islands.h"

#include "ToleranceMap.h"

#include <limits>
#include <utility>

namespace {

constexpr double kCoplanar = 1e-5;

} // namespace

bool MeshFromCorners(const std::vector<SG_POINT>& corners, std::vector<MeshTriangle>& triangles) {
    triangles.clear();
    const std::size_t count = corners.size() / 3;
    if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    triangles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        MeshTriangle t;
        t.p0 = corners[3 * i];
        t.p1 = corners[3 * i + 1];
        t.p2 = corners[3 * i + 2];
        t.normal = TriangleNormal(t);
        t.faceNormal = t.normal;
        triangles.push_back(std::move(t));
    }
    return true;
}

void FindTriangleNeighbours(std::vector<MeshTriangle>& triangles) {
    // Corners kept apart match by value alone.
    const double tolerance = EdgeTolerance();
    EdgeTriangleMap edges(tolerance, PointsKeptApart(triangles, tolerance));
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const MeshTriangle& t = triangles[i];
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (const EdgeKey& key : keys)
            RecordEdgeUse(edges, key, static_cast<int32_t>(i));
    }
    edges.ForEach([&](auto& entry) {
        const int32_t j = entry.value.first;
        const int32_t k = entry.value.second;
        // An open or inconsistently oriented edge has no second triangle.
        if (j < 0 || k < 0)
            return;
        MeshTriangle& tj = triangles[static_cast<std::size_t>(j)];
        MeshTriangle& tk = triangles[static_cast<std::size_t>(k)];
        const TriangleNeighbour toK{entry.key.a, entry.key.b, k};
        const TriangleNeighbour toJ{entry.key.a, entry.key.b, j};
        tj.neighbours.push_back(toK);
        tk.neighbours.push_back(toJ);
        if (sgSpaceMath::PointsDistance(tj.normal, tk.normal) < kCoplanar) {
            tj.coplanarNeighbours.push_back(toK);
            tk.coplanarNeighbours.push_back(toJ);
        } else {
            tj.creaseNeighbours.push_back(toK);
            tk.creaseNeighbours.push_back(toJ);
        }
    });
}

void FloodFillIsland(std::vector<MeshTriangle>& triangles, int32_t t, std::vector<int32_t>& island,
                     std::size_t& counter) {
    // Depth first with an explicit stack: each frame is a triangle and the
    // position of its next coplanar neighbour.
    auto enter = [&](int32_t index) {
        MeshTriangle& tri = triangles[static_cast<std::size_t>(index)];
        if (tri.visited)
            return false;
        tri.visited = true;
        island.push_back(index);
        ++counter;
        return true;
    };
    std::vector<std::pair<int32_t, std::size_t>> stack;
    if (enter(t))
        stack.emplace_back(t, 0);
    while (!stack.empty()) {
        const int32_t current = stack.back().first;
        const std::size_t next = stack.back().second;
        const auto& list = triangles[static_cast<std::size_t>(current)].coplanarNeighbours;
        if (next >= list.size()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        const int32_t other = list[next].other;
        if (enter(other))
            stack.emplace_back(other, 0);
    }
}

std::size_t NextIsland(std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                       std::size_t& counter, std::size_t from) {
    std::size_t seed = from;
    while (seed < triangles.size() && triangles[seed].visited)
        ++seed;
    if (seed == triangles.size())
        return seed;
    Island island;
    FloodFillIsland(triangles, static_cast<int32_t>(seed), island.triangles, counter);
    islands.push_back(std::move(island));
    return seed;
}

std::vector<Island> FindIslands(std::vector<MeshTriangle>& triangles) {
    std::vector<Island> islands;
    ClearTriangleVisited(triangles);
    std::size_t counter = 0;
    std::size_t from = 0;
    while (counter != triangles.size() && from < triangles.size())
        from = NextIsland(triangles, islands, counter, from) + 1;
    return islands;
}

void ClearIslandVisited(std::vector<Island>& islands) {
    for (Island& island : islands)
        island.visited = false;
}
