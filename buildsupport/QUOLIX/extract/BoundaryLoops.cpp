#include "BoundaryLoops.h"

#include "EdgeNumbers.h"
#include "LoopOrder.h"
#include "ToleranceMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kAxis = 1e-5;
// Corners of more triangles than this are not numbered in 32 bits.
constexpr std::size_t kMaxNumberedTriangles = 0x10000000;

// An edge recorded at a point; starts is true when the point is the edge's
// first point.
struct Incidence {
    uint32_t edge = 0;
    bool starts = false;
};

// The edges of a group in the order first met, the triangle on the second
// side of each (-1 for none), the point each ends at (-1 where no lookup
// finds it), and at every point the edges met there that a lookup finds, in
// the order of the edges.
struct EdgeGraph {
    std::vector<EdgeKey> keys;
    std::vector<int32_t> second;
    std::vector<int32_t> endOf;
    // The edges at point p are uses[useStart[p]] up to uses[useStart[p + 1]].
    std::vector<uint32_t> useStart;
    std::vector<Incidence> uses;

    // An edge from point start to point end; whether a lookup finds the
    // end point and the edge itself.
    void Add(const EdgeKey& key, std::size_t start, std::size_t end, bool endFound,
             bool edgeFound) {
        keys.push_back(key);
        second.push_back(-1);
        endOf.push_back(endFound ? static_cast<int32_t>(end) : -1);
        ends_.push_back(edgeFound ? Ends{static_cast<uint32_t>(start), static_cast<uint32_t>(end)}
                                  : Ends{kNoEnd, kNoEnd});
    }

    // Fills the edges at each of points points.
    void Finish(std::size_t points) {
        useStart.assign(points + 2, 0);
        for (const Ends& e : ends_)
            if (e.start != kNoEnd) {
                ++useStart[e.start + 2];
                ++useStart[e.end + 2];
            }
        for (std::size_t p = 2; p < useStart.size(); ++p)
            useStart[p] += useStart[p - 1];
        uses.resize(useStart.back());
        for (std::size_t edge = 0; edge < ends_.size(); ++edge) {
            const Ends& e = ends_[edge];
            if (e.start == kNoEnd)
                continue;
            uses[useStart[e.start + 1]++] = Incidence{static_cast<uint32_t>(edge), true};
            uses[useStart[e.end + 1]++] = Incidence{static_cast<uint32_t>(edge), false};
        }
        useStart.pop_back();
        ends_.clear();
    }

  private:
    static constexpr uint32_t kNoEnd = 0xFFFFFFFFu;
    struct Ends {
        uint32_t start;
        uint32_t end;
    };
    std::vector<Ends> ends_; // kNoEnd for an edge a lookup does not find
};

// Corners numbered by value or by cluster (three a triangle): points and
// edges match exactly when their numbers do.
void FillByNumbers(const std::vector<MeshTriangle>& triangles, const std::vector<uint32_t>& corners,
                   EdgeGraph& graph) {
    uint32_t points = 0;
    for (uint32_t n : corners)
        points = std::max(points, n + 1);
    EdgeNumbers numbers(3 * triangles.size());
    graph.keys.reserve(3 * triangles.size());
    graph.second.reserve(3 * triangles.size());
    graph.endOf.reserve(3 * triangles.size());
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        const MeshTriangle& t = triangles[j];
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (std::size_t k = 0; k < 3; ++k) {
            const uint32_t a = corners[3 * j + k];
            const uint32_t b = corners[3 * j + (k + 1) % 3];
            if (numbers.Find(a, b) >= 0)
                continue;
            const int64_t reversed = numbers.Find(b, a);
            if (reversed >= 0) {
                graph.second[static_cast<std::size_t>(reversed)] = static_cast<int32_t>(j);
                continue;
            }
            numbers.Add(a, b);
            graph.Add(keys[k], a, b, true, true);
        }
    }
    graph.Finish(points);
}

// Points and edges matched within the tolerances. Neither map loses an entry
// while it is filled, so a later lookup of a point or an edge would find the
// entry found or made for it here (none for a key that cannot find itself).
void FillWithinTolerance(const std::vector<MeshTriangle>& triangles, EdgeGraph& graph) {
    EdgeTriangleMap boundary(EdgeTolerance());
    using PointMap = ToleranceMap<SG_POINT, char, PointKeyRule>;
    PointMap points(PointTolerance());
    std::vector<EdgeTriangleMap::Entry*> entries;
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        const MeshTriangle& t = triangles[j];
        const std::size_t at[3] = {points.FindOrInsert(t.p0).first->index,
                                   points.FindOrInsert(t.p1).first->index,
                                   points.FindOrInsert(t.p2).first->index};
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (std::size_t k = 0; k < 3; ++k) {
            EdgeTriangleMap::Entry* edge =
                RecordEdgeUse(boundary, keys[k], static_cast<int32_t>(j));
            if (!edge)
                continue;
            entries.push_back(edge);
            const std::size_t end = at[(k + 1) % 3];
            graph.Add(keys[k], at[k], end, points.FindsItself(keys[k].b),
                      boundary.FindsItself(edge->key));
        }
    }
    for (std::size_t e = 0; e < entries.size(); ++e)
        graph.second[e] = entries[e]->value.second;
    graph.Finish(points.Size());
}

void MoveTriangle(const sgCMatrix& m, MeshTriangle& t) {
    m.ApplyMatrixToPoint(t.p0);
    m.ApplyMatrixToPoint(t.p1);
    m.ApplyMatrixToPoint(t.p2);
}

void RefreshNormals(std::vector<MeshTriangle>& triangles) {
    for (MeshTriangle& t : triangles) {
        t.normal = TriangleNormal(t);
        t.faceNormal = t.normal;
    }
}

} // namespace

FlatGroup FlattenGroup(const std::vector<MeshTriangle>& triangles,
                       const std::vector<Island>& islands, const IslandGroup& group,
                       const SG_POINT& target, bool tilted, const std::optional<SG_POINT>& origin) {
    FlatGroup flat;
    flat.origin = origin;
    std::size_t count = 0;
    for (int32_t i : group)
        count += islands[static_cast<std::size_t>(i)].triangles.size();
    // Each triangle is made in its place; only its corners are set here.
    flat.triangles.resize(count);
    std::size_t k = 0;
    for (int32_t i : group) {
        const Island& island = islands[static_cast<std::size_t>(i)];
        for (int32_t index : island.triangles) {
            const MeshTriangle& source = triangles[static_cast<std::size_t>(index)];
            MeshTriangle& t = flat.triangles[k++];
            t.p0 = source.p0;
            t.p1 = source.p1;
            t.p2 = source.p2;
            MoveTriangle(island.unfold, t);
        }
    }
    if (flat.triangles.empty())
        return flat;

    if (tilted) {
        SG_POINT n = TriangleNormal(flat.triangles.front());
        sgSpaceMath::NormalVector(n);
        const sgCMatrix p = RotationBetween(n, SG_POINT{n.x, n.y, 0.0}, SG_POINT{0.0, 0.0, 0.0});
        for (MeshTriangle& t : flat.triangles)
            MoveTriangle(p, t);
        if (flat.origin)
            p.ApplyMatrixToPoint(*flat.origin);
    }
    RefreshNormals(flat.triangles);

    SG_POINT g = flat.triangles.front().faceNormal;
    sgSpaceMath::NormalVector(g);
    SG_POINT wanted = target;
    sgSpaceMath::NormalVector(wanted);
    const sgCMatrix r = RotationBetween(g, wanted, SG_POINT{0.0, 0.0, 1.0});
    for (MeshTriangle& t : flat.triangles)
        MoveTriangle(r, t);
    if (flat.origin)
        r.ApplyMatrixToPoint(*flat.origin);
    RefreshNormals(flat.triangles);
    return flat;
}

SG_POINT DropTargetAxis(SG_POINT p, const SG_POINT& target) {
    const bool x0 = std::fabs(target.x) < kAxis;
    const bool y0 = std::fabs(target.y) < kAxis;
    const bool z0 = std::fabs(target.z) < kAxis;
    if (x0 && z0)
        p.y = 0.0;
    if (y0 && z0)
        p.x = 0.0;
    if (x0 && y0)
        p.z = 0.0;
    return p;
}

bool TraceBoundaryLoops(const std::vector<MeshTriangle>& triangles, const SG_POINT& target,
                        const std::optional<SG_POINT>& origin, std::vector<Loop>& loops) {
    // Corners kept apart match by value alone, corners in clusters (the
    // copies of a crease point in an unfolded group) by their cluster: by
    // their numbers either way. Clusters need one tolerance for both maps.
    EdgeGraph graph;
    std::vector<uint32_t> corners;
    const double tolerance = EdgeTolerance();
    const bool numbered =
        triangles.size() <= kMaxNumberedTriangles &&
        (PointsKeptApart(triangles, std::max(tolerance, PointTolerance()), &corners) ||
         (tolerance == PointTolerance() && PointsClustered(triangles, tolerance, corners)));
    if (numbered)
        FillByNumbers(triangles, corners, graph);
    else
        FillWithinTolerance(triangles, graph);
    // Edges that two triangles share are no boundary.
    std::vector<char> alive(graph.keys.size(), 1);
    std::size_t remaining = graph.keys.size();
    for (std::size_t e = 0; e < graph.keys.size(); ++e)
        if (graph.second[e] != -1) {
            alive[e] = 0;
            --remaining;
        }

    const bool shifted = origin.has_value();
    const SG_POINT shift = shifted ? DropTargetAxis(*origin, target) : SG_POINT{};
    auto output = [&](const SG_POINT& p) {
        const SG_POINT q = DropTargetAxis(p, target);
        return shifted ? q - shift : q;
    };

    std::size_t first = 0;
    while (remaining > 0) {
        while (!alive[first])
            ++first;
        const SG_POINT a = graph.keys[first].a;
        SG_POINT b = graph.keys[first].b;
        int32_t at = graph.endOf[first];
        alive[first] = 0;
        --remaining;
        Loop loop{output(a), output(b)};
        // Every step uses up one boundary edge, so the walk ends.
        while (!PointsCoincide(b, a)) {
            if (at < 0)
                return false;
            int64_t next = -1;
            const auto p = static_cast<std::size_t>(at);
            for (uint32_t u = graph.useStart[p]; u < graph.useStart[p + 1]; ++u) {
                // Only edges that leave the point continue the loop; an edge
                // that ends here belongs to another loop through a shared
                // corner.
                const Incidence& use = graph.uses[u];
                if (use.starts && alive[use.edge]) {
                    next = use.edge;
                    break;
                }
            }
            if (next < 0)
                return false;
            b = graph.keys[static_cast<std::size_t>(next)].b;
            at = graph.endOf[static_cast<std::size_t>(next)];
            alive[static_cast<std::size_t>(next)] = 0;
            --remaining;
            loop.push_back(output(b));
        }
        loops.push_back(std::move(loop));
    }
    PutLoopsInOrder(loops);
    return true;
}
