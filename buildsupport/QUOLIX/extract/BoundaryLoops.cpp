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
    EdgeKey edge;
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
    ToleranceMap<SG_POINT, std::vector<Incidence>, PointKeyRule> incidence(PointTolerance(), exact);
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        const MeshTriangle& t = triangles[j];
        incidence.FindOrInsert(t.p0);
        incidence.FindOrInsert(t.p1);
        incidence.FindOrInsert(t.p2);
        const EdgeKey keys[3] = {{t.p0, t.p1}, {t.p1, t.p2}, {t.p2, t.p0}};
        for (const EdgeKey& key : keys) {
            if (!RecordEdgeUse(boundary, key, static_cast<int32_t>(j)))
                continue;
            incidence[key.a].push_back(Incidence{key, true});
            incidence[key.b].push_back(Incidence{key, false});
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
        boundary.Erase(first);
        Loop loop{output(a), output(b)};
        // Every step uses up one boundary edge, so the walk ends.
        while (!PointsCoincide(b, a)) {
            auto* at = incidence.Find(b);
            decltype(boundary.First()) next = nullptr;
            if (at) {
                for (const Incidence& use : at->value) {
                    // Only edges that leave the point continue the loop; an
                    // edge that ends here belongs to another loop through a
                    // shared corner.
                    if (!use.starts)
                        continue;
                    next = boundary.Find(use.edge);
                    if (next)
                        break;
                }
            }
            if (!next)
                return false;
            b = next->key.b;
            boundary.Erase(next);
            loop.push_back(output(b));
        }
        loops.push_back(std::move(loop));
    }
    PutLoopsInOrder(loops);
    return true;
}
