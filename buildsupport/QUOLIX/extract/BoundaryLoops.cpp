#include "BoundaryLoops.h"

#include "LoopOrder.h"
#include "ToleranceMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kAxis = 1e-5;

// An edge recorded at a point; starts is true when the point is the edge's
// first point.
struct Incidence {
    EdgeTriangleMap::Entry* edge = nullptr;
    bool starts = false;
};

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
    for (int32_t i : group) {
        const Island& island = islands[static_cast<std::size_t>(i)];
        for (int32_t index : island.triangles) {
            const MeshTriangle& source = triangles[static_cast<std::size_t>(index)];
            MeshTriangle t;
            t.p0 = source.p0;
            t.p1 = source.p1;
            t.p2 = source.p2;
            MoveTriangle(island.unfold, t);
            flat.triangles.push_back(std::move(t));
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
    // Corners kept apart match by value alone.
    const bool exact = PointsKeptApart(triangles, std::max(EdgeTolerance(), PointTolerance()));
    EdgeTriangleMap boundary(EdgeTolerance(), exact);
    using PointMap = ToleranceMap<SG_POINT, std::vector<Incidence>, PointKeyRule>;
    PointMap incidence(PointTolerance(), exact);
    // The point entry of each boundary entry's end, by the edge's insertion
    // position. Neither map loses an entry while they are filled, so a later
    // lookup of a point or an edge finds the entry found or made for it here
    // (none for a key that cannot find itself).
    std::vector<PointMap::Entry*> endOf;
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        const MeshTriangle& t = triangles[j];
        PointMap::Entry* const at[3] = {incidence.FindOrInsert(t.p0).first,
                                        incidence.FindOrInsert(t.p1).first,
                                        incidence.FindOrInsert(t.p2).first};
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (int k = 0; k < 3; ++k) {
            EdgeTriangleMap::Entry* edge =
                RecordEdgeUse(boundary, keys[k], static_cast<int32_t>(j));
            if (!edge)
                continue;
            PointMap::Entry* const end = at[(k + 1) % 3];
            if (boundary.FindsItself(edge->key)) {
                at[k]->value.push_back(Incidence{edge, true});
                end->value.push_back(Incidence{edge, false});
            }
            endOf.push_back(incidence.FindsItself(keys[k].b) ? end : nullptr);
        }
    }
    {
        std::vector<decltype(boundary.First())> shared;
        boundary.ForEach([&](auto& entry) {
            if (entry.value.second != -1)
                shared.push_back(&entry);
        });
        for (auto* entry : shared)
            boundary.Erase(entry);
    }

    const bool shifted = origin.has_value();
    const SG_POINT shift = shifted ? DropTargetAxis(*origin, target) : SG_POINT{};
    auto output = [&](const SG_POINT& p) {
        const SG_POINT q = DropTargetAxis(p, target);
        return shifted ? q - shift : q;
    };

    while (!boundary.Empty()) {
        auto* first = boundary.First();
        const SG_POINT a = first->key.a;
        SG_POINT b = first->key.b;
        PointMap::Entry* at = endOf[first->index];
        boundary.Erase(first);
        Loop loop{output(a), output(b)};
        // Every step uses up one boundary edge, so the walk ends.
        while (!PointsCoincide(b, a)) {
            if (!at)
                return false;
            EdgeTriangleMap::Entry* next = nullptr;
            for (const Incidence& use : at->value) {
                // Only edges that leave the point continue the loop; an edge
                // that ends here belongs to another loop through a shared
                // corner. A used or shared edge is gone from the map, and no
                // other entry lies within the tolerance of an edge's key.
                if (use.starts && use.edge->alive) {
                    next = use.edge;
                    break;
                }
            }
            if (!next)
                return false;
            b = next->key.b;
            at = endOf[next->index];
            boundary.Erase(next);
            loop.push_back(output(b));
        }
        loops.push_back(std::move(loop));
    }
    PutLoopsInOrder(loops);
    return true;
}
