/*
 * Builds a triangle mesh from corner triples, optionally keeping only the triangles whose normal a
 * filter accepts, links triangles that share an edge, and splits the mesh into islands by
 * depth-first walks over coplanar neighbours. The expected order is MeshFromCorners, then
 * FindTriangleNeighbours, then FindIslands or NextIsland. The triangles' visited flags are the
 * state shared by the flood fill, NextSeed and FindIslands. Edges are matched by corner numbers
 * when PointsKeptApart reports distinct corners and the mesh is small enough; otherwise they are
 * matched through the edge map.
 */
#include "Islands.h"

#include "EdgeNumbers.h"
#include "ToleranceMap.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Two neighbours count as coplanar when their unit normals lie closer than this; anything else is
// a crease.
constexpr double kCoplanar = 1e-5;
// Edges of more triangles than this are not numbered in 32 bits.
constexpr std::size_t kMaxNumberedTriangles = 0x10000000;

} // namespace

namespace {

// One triangle per three corners, those whose normal keep takes. The
// normals are found first, so that the mesh takes room for the kept
// triangles only.
template <class Keep>
bool MeshOfCorners(const std::vector<SG_POINT>& corners, Keep keep,
                   std::vector<MeshTriangle>& triangles) {
    triangles.clear();
    // Corners past the last whole triple are ignored, so 10 corners give 3 triangles.
    const std::size_t count = corners.size() / 3;
    // Triangle indices are stored as int32_t in the neighbour and edge records, so a larger count
    // is refused with the output left empty.
    if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    struct Kept {
        std::size_t first;
        SG_POINT normal;
    };
    std::vector<Kept> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SG_POINT normal =
            TriangleNormal(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
        if (keep(normal))
            kept.push_back({3 * i, normal});
    }
    // The second pass fills exactly the kept slots in their original order; normal and faceNormal
    // both start as the computed normal.
    triangles.resize(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        MeshTriangle& t = triangles[k];
        t.p0 = corners[kept[k].first];
        t.p1 = corners[kept[k].first + 1];
        t.p2 = corners[kept[k].first + 2];
        t.normal = kept[k].normal;
        t.faceNormal = kept[k].normal;
    }
    return true;
}

} // namespace

// A filter that accepts every normal, so each triple becomes a triangle.
bool MeshFromCorners(const std::vector<SG_POINT>& corners, std::vector<MeshTriangle>& triangles) {
    return MeshOfCorners(
        corners, [](const SG_POINT&) { return true; }, triangles);
}

bool MeshFromCorners(const std::vector<SG_POINT>& corners, const CandidateNormals& candidates,
                     std::vector<MeshTriangle>& triangles) {
    return MeshOfCorners(corners, candidates, triangles);
}

namespace {

// An edge and the triangles on its two sides.
struct SharedEdge {
    EdgeKey key;
    EdgeTriangles sides;
};

// The edges of the triangles whose corners are numbered by value (three
// numbers a triangle): the same edges, sides and order that an exact edge
// map records.
std::vector<SharedEdge> EdgesOfNumberedCorners(const std::vector<MeshTriangle>& triangles,
                                               const std::vector<uint32_t>& corners) {
    std::vector<SharedEdge> edges;
    edges.reserve(3 * triangles.size());
    // Each triangle adds at most three edges, which bounds both the number table and the edge
    // list.
    EdgeNumbers numbers(3 * triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const MeshTriangle& t = triangles[i];
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (std::size_t k = 0; k < 3; ++k) {
            const uint32_t a = corners[3 * i + k];
            const uint32_t b = corners[3 * i + (k + 1) % 3];
            // The same directed edge seen again (a duplicate, or a neighbour wound the same way)
            // adds nothing, so that pair never becomes neighbours through this edge.
            if (numbers.Find(a, b) >= 0)
                continue;
            // A number's value is its position in edges, because Add and push_back always run
            // together.
            const int64_t reversed = numbers.Find(b, a);
            if (reversed >= 0) {
                edges[static_cast<std::size_t>(reversed)].sides.second = static_cast<int32_t>(i);
                continue;
            }
            // A first sighting stores the edge with this triangle's actual corner points and an
            // empty second side.
            edges.push_back({keys[k], {static_cast<int32_t>(i), -1}});
            numbers.Add(a, b);
        }
    }
    return edges;
}

std::vector<SharedEdge> EdgesOfMap(const std::vector<MeshTriangle>& triangles, double tolerance,
                                   bool exact) {
    // The exact flag follows PointsKeptApart; when corners are not kept apart, edges are merged
    // within the tolerance.
    EdgeTriangleMap map(tolerance, exact);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const MeshTriangle& t = triangles[i];
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (const EdgeKey& key : keys)
            RecordEdgeUse(map, key, static_cast<int32_t>(i));
    }
    std::vector<SharedEdge> edges;
    edges.reserve(map.Size());
    map.ForEach([&](auto& entry) { edges.push_back({entry.key, entry.value}); });
    return edges;
}

} // namespace

void FindTriangleNeighbours(std::vector<MeshTriangle>& triangles) {
    // Corners kept apart match by value alone: by their numbers.
    const double tolerance = EdgeTolerance();
    std::vector<uint32_t> corners;
    // Corner numbers are only requested up to 2^28 triangles; above that, corners stays empty and
    // the map is used.
    const bool numbered = triangles.size() <= kMaxNumberedTriangles;
    const bool apart = PointsKeptApart(triangles, tolerance, numbered ? &corners : nullptr);
    // There are three paths: distinct corners and small enough gives numbered edges; distinct but
    // too large gives an exact map; not distinct gives a tolerance map.
    const std::vector<SharedEdge> edges = apart && numbered
                                              ? EdgesOfNumberedCorners(triangles, corners)
                                              : EdgesOfMap(triangles, tolerance, apart);
    for (const SharedEdge& edge : edges) {
        const int32_t j = edge.sides.first;
        const int32_t k = edge.sides.second;
        // An open or inconsistently oriented edge has no second triangle.
        if (j < 0 || k < 0)
            continue;
        MeshTriangle& tj = triangles[static_cast<std::size_t>(j)];
        MeshTriangle& tk = triangles[static_cast<std::size_t>(k)];
        // Both records carry the same edge points, and each one names the triangle on the other
        // side.
        const TriangleNeighbour toK{edge.key.a, edge.key.b, k};
        const TriangleNeighbour toJ{edge.key.a, edge.key.b, j};
        tj.neighbours.push_back(toK);
        tk.neighbours.push_back(toJ);
        if (sgSpaceMath::PointsDistance(tj.normal, tk.normal) < kCoplanar) {
            tj.coplanarNeighbours.push_back(toK);
            tk.coplanarNeighbours.push_back(toJ);
        } else {
            tj.creaseNeighbours.push_back(toK);
            tk.creaseNeighbours.push_back(toJ);
        }
    }
}

namespace {

// A walk frame: a triangle and the position of its next coplanar neighbour.
using FillStack = std::vector<std::pair<int32_t, std::size_t>>;

// FloodFillIsland with the walk's stack kept by the caller.
void FillIsland(std::vector<MeshTriangle>& triangles, int32_t t, std::vector<int32_t>& island,
                std::size_t& counter, FillStack& stack) {
    // A triangle is marked visited when it is entered, so it joins only one island and adds to
    // counter once across all calls.
    auto enter = [&](int32_t index) {
        MeshTriangle& tri = triangles[static_cast<std::size_t>(index)];
        if (tri.visited)
            return false;
        tri.visited = true;
        island.push_back(index);
        ++counter;
        return true;
    };
    // The caller's stack is cleared so that no frames left from an earlier fill run. An already
    // visited seed adds nothing.
    stack.clear();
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
        // The frame's position advances before the walk descends, so returning to this frame
        // resumes at the next neighbour. This gives the order of a recursive depth-first walk
        // without the recursion depth.
        ++stack.back().second;
        const int32_t other = list[next].other;
        if (enter(other))
            stack.emplace_back(other, 0);
    }
}

// The lowest-indexed unvisited triangle at or after from.
std::size_t NextSeed(const std::vector<MeshTriangle>& triangles, std::size_t from) {
    // Answers triangles.size() when no unvisited triangle remains.
    while (from < triangles.size() && triangles[from].visited)
        ++from;
    return from;
}

} // namespace

void FloodFillIsland(std::vector<MeshTriangle>& triangles, int32_t t, std::vector<int32_t>& island,
                     std::size_t& counter) {
    // A fresh stack is made for each call; FindIslands reuses one instead.
    FillStack stack;
    FillIsland(triangles, t, island, counter, stack);
}

std::size_t NextIsland(std::vector<MeshTriangle>& triangles, std::vector<Island>& islands,
                       std::size_t& counter, std::size_t from) {
    const std::size_t seed = NextSeed(triangles, from);
    // Nothing is appended when no seed remains. Visited flags are not cleared here, so the caller
    // resets them between passes.
    if (seed == triangles.size())
        return seed;
    Island island;
    FloodFillIsland(triangles, static_cast<int32_t>(seed), island.triangles, counter);
    islands.push_back(std::move(island));
    return seed;
}

std::vector<Island> FindIslands(std::vector<MeshTriangle>& triangles) {
    // As NextIsland from each seed on, the walk's stack and the island's
    // triangles filled in scratch, each island's list allocated once.
    std::vector<Island> islands;
    // The flags are reset first so FindIslands can run again on the same mesh.
    ClearTriangleVisited(triangles);
    FillStack stack;
    std::vector<int32_t> filled;
    std::size_t counter = 0;
    std::size_t from = 0;
    // The loop stops early once counter shows every triangle placed. Seeds only rise, so islands
    // come out ordered by their lowest triangle.
    while (counter != triangles.size() && from < triangles.size()) {
        const std::size_t seed = NextSeed(triangles, from);
        if (seed == triangles.size())
            break;
        filled.clear();
        FillIsland(triangles, static_cast<int32_t>(seed), filled, counter, stack);
        islands.emplace_back();
        islands.back().triangles.assign(filled.begin(), filled.end());
        // The seed is now visited, so the next search can start after it.
        from = seed + 1;
    }
    return islands;
}

// Only the islands' flags are reset; the triangles' flags are left as they are.
void ClearIslandVisited(std::vector<Island>& islands) {
    for (Island& island : islands)
        island.visited = false;
}
