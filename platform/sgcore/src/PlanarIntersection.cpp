#include "PlanarIntersection.h"

#include "EdgeKey.h"
#include "KeyedFaceSort.h"
#include "PlaneClip.h"
#include "PolyMesh.h"
#include "PolyhedronBuilder.h"
#include "PrismSectors.h"
#include "SectorJoin.h"
#include "sgCore.h"

#include <TopAbs_ShapeEnum.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace sgkernel {
namespace {

bool planarEnabled = true;

// A convex solid's vertices may stand this far outside its face planes.
constexpr double kConvexTolerance = 1e-7;

// The face planes of mesh when it is convex.
bool ConvexHalfSpaces(const PolyMesh& mesh, int originBase, std::vector<HalfSpace>& out) {
    out.clear();
    // A concave edge shows first between faces next to each other in the
    // list: their corners are checked before every point is.
    for (std::size_t f = 0; f + 1 < mesh.faces.size(); ++f) {
        const MeshFace& face = mesh.faces[f];
        const MeshFace& next = mesh.faces[f + 1];
        if (face.loops.size() != 1 || next.loops.size() != 1)
            return false;
        const HalfSpace h = FacePlane(mesh, face, originBase);
        const HalfSpace g = FacePlane(mesh, next, originBase);
        for (int id : next.loops[0])
            if (h.normal.Dot(mesh.points[id]) - h.offset > kConvexTolerance)
                return false;
        for (int id : face.loops[0])
            if (g.normal.Dot(mesh.points[id]) - g.offset > kConvexTolerance)
                return false;
    }
    for (const MeshFace& face : mesh.faces) {
        if (face.loops.size() != 1)
            return false;
        const HalfSpace h = FacePlane(mesh, face, originBase);
        for (const gp_XYZ& p : mesh.points)
            if (h.normal.Dot(p) - h.offset > kConvexTolerance)
                return false;
        out.push_back(h);
    }
    return true;
}

// Groups faces into connected shells through their shared edges.
std::vector<std::vector<int>> ConnectedShells(const PolyMesh& mesh) {
    std::vector<int> parent(mesh.faces.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int f) {
        while (parent[f] != f)
            f = parent[f] = parent[parent[f]];
        return f;
    };
    // Faces that share an edge key lie next to each other once sorted.
    std::vector<KeyedFace> edges;
    for (int f = 0; f < static_cast<int>(mesh.faces.size()); ++f)
        for (const MeshLoop& loop : mesh.faces[f].loops)
            for (std::size_t i = 0; i < loop.size(); ++i)
                edges.emplace_back(EdgeKey(loop[i], loop[(i + 1) % loop.size()]), f);
    SortKeyedFaces(edges);
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (edges[i].first == edges[i - 1].first)
            parent[root(edges[i].second)] = root(edges[i - 1].second);
    std::vector<std::vector<int>> shells;
    std::vector<int> shellOf(mesh.faces.size(), -1);
    for (int f = 0; f < static_cast<int>(mesh.faces.size()); ++f) {
        int& shell = shellOf[root(f)];
        if (shell < 0) {
            shell = static_cast<int>(shells.size());
            shells.emplace_back();
        }
        shells[shell].push_back(f);
    }
    return shells;
}

bool BuildPiece(const PolyMesh& mesh, const std::vector<int>& shell, DeferredShape& out,
                PolyMesh& read) {
    std::vector<PlanarPolygon> polygons(shell.size());
    for (std::size_t k = 0; k < shell.size(); ++k) {
        const MeshFace& face = mesh.faces[shell[k]];
        PlanarPolygon& poly = polygons[k];
        poly.normal = gp_Dir(face.normal);
        const gp_XYZ origin = mesh.points[face.loops[0][0]];
        for (const MeshLoop& loop : face.loops) {
            Loop points;
            points.reserve(loop.size());
            for (int id : loop) {
                points.emplace_back(mesh.points[id]);
                poly.deviation =
                    std::max(poly.deviation, std::abs((mesh.points[id] - origin).Dot(face.normal)));
            }
            poly.loops.push_back(std::move(points));
        }
        if (poly.deviation > kPlanarTolerance)
            return false;
    }
    std::vector<const PlanarPolygon*> pointers;
    pointers.reserve(polygons.size());
    for (const PlanarPolygon& poly : polygons)
        pointers.push_back(&poly);
    return BuildClosedSolid(pointers, out, &read) == SG_ER_SUCCESS && out.IsSolid();
}

// A plane that meets a vertex of the cut so far waits until the other planes
// are done: they may take that vertex away, or leave the plane no longer
// cutting the solid. Given source, body starts as a copy of it, made by the
// first clip. The clips work in scratch; numbering tells the earlier numbers
// of the points of a compacted body or source.
PlanarOutcome ClipAll(PolyMesh& body, const std::vector<HalfSpace>& planes, ClipScratch& scratch,
                      const PolyMesh* source = nullptr, const PointNumbering* numbering = nullptr) {
    if (source && planes.empty())
        body = *source;
    std::vector<const HalfSpace*> waiting;
    waiting.reserve(planes.size());
    for (const HalfSpace& h : planes)
        waiting.push_back(&h);
    while (!waiting.empty()) {
        std::vector<const HalfSpace*> left;
        for (const HalfSpace* h : waiting) {
            const ClipOutcome outcome = source ? ClipByPlane(*source, body, *h, scratch, numbering)
                                               : ClipByPlane(body, *h, scratch, numbering);
            source = nullptr;
            switch (outcome) {
            case ClipOutcome::Kept:
            case ClipOutcome::Cut:
                break;
            case ClipOutcome::Empty:
                return PlanarOutcome::Empty;
            case ClipOutcome::Degenerate:
                left.push_back(h);
                break;
            }
        }
        if (left.size() == waiting.size())
            return PlanarOutcome::Unsupported;
        waiting.swap(left);
    }
    return PlanarOutcome::Done;
}

// Closed, consistently oriented shells of body become one solid each.
PlanarOutcome Assemble(const PolyMesh& body, std::vector<DeferredShape>& pieces,
                       std::vector<PolyMesh>& pieceMeshes) {
    if (body.faces.empty())
        return PlanarOutcome::Empty;
    if (!ClosedAndOriented(body))
        return PlanarOutcome::Unsupported;
    const std::vector<std::vector<int>> shells = ConnectedShells(body);
    // A shell inside another (a cavity) would need both in one solid.
    for (const std::vector<int>& shell : shells)
        if (!(MeshVolume(body, shell) > kMinVolume))
            return PlanarOutcome::Unsupported;
    std::vector<DeferredShape> built(shells.size());
    std::vector<PolyMesh> read(shells.size());
    for (std::size_t i = 0; i < shells.size(); ++i)
        if (!BuildPiece(body, shells[i], built[i], read[i]))
            return PlanarOutcome::Unsupported;
    pieces = std::move(built);
    pieceMeshes = std::move(read);
    return PlanarOutcome::Done;
}

PlanarOutcome Cut(PolyMesh& body, const std::vector<HalfSpace>& planes,
                  std::vector<DeferredShape>& pieces, std::vector<PolyMesh>& pieceMeshes) {
    ClipScratch scratch;
    const PlanarOutcome clipped = ClipAll(body, planes, scratch);
    return clipped == PlanarOutcome::Done ? Assemble(body, pieces, pieceMeshes) : clipped;
}

// The planes that bound a run of sectors, moved this far outward: whatever
// they cut off lies clear of every sector of the run.
constexpr double kRunMargin = 1e-3;

HalfSpace Loosened(const HalfSpace& h, int origin) {
    return {h.normal, h.offset + kRunMargin, origin};
}

// The part of body that can reach sectors first to last - 1: body clipped by
// the plane that starts the run and the plane that ends it. Unsupported when
// some corner of the run comes near those planes or the clip has no answer.
PlanarOutcome RunPiece(const PolyMesh& body, const PrismSectors& split, std::size_t first,
                       std::size_t last, PolyMesh& piece, ClipScratch& scratch) {
    const std::vector<HalfSpace> planes = {
        Loosened(split.sectors[first][3], split.internalFrom),
        Loosened(split.sectors[last - 1][1], split.internalFrom)};
    for (std::size_t k = first; k < last; ++k)
        for (const gp_XYZ& corner : split.corners[k])
            for (const HalfSpace& h : planes)
                if (!(h.normal.Dot(corner) - h.offset < -0.5 * kRunMargin))
                    return PlanarOutcome::Unsupported;
    return ClipAll(piece, planes, scratch, &body);
}

// Cuts body by each convex sector of a prism in turn and joins the parts.
// Runs of neighbouring sectors are cut from the run's piece of the body, so
// that each cut only meets the faces near its sector; a sector the piece
// gives no answer for is cut from the whole body. The piece keeps only the
// points its faces use, numbered so that its cuts close as the whole piece's
// would.
PlanarOutcome CutBySectors(const PolyMesh& body, const PrismSectors& split,
                           std::vector<DeferredShape>& pieces, std::vector<PolyMesh>& pieceMeshes) {
    const std::size_t count = split.sectors.size();
    const std::size_t run =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(count))));
    // Each part goes into the joiner as soon as it is cut, and its mesh
    // serves the next sector.
    SectorJoiner joiner(split.internalFrom);
    PolyMesh piece, part;
    std::vector<int> kept;
    ClipScratch scratch;
    for (std::size_t first = 0; first < count; first += run) {
        const std::size_t last = std::min(count, first + run);
        const PolyMesh* source = &body;
        PointNumbering numbering;
        if (last - first > 1 && split.corners.size() == count) {
            const PlanarOutcome outcome = RunPiece(body, split, first, last, piece, scratch);
            if (outcome == PlanarOutcome::Empty)
                continue;
            if (outcome == PlanarOutcome::Done) {
                numbering.count = static_cast<int>(piece.points.size());
                CompactMesh(piece, kept);
                numbering.kept = &kept;
                source = &piece;
            }
        }
        for (std::size_t k = first; k < last; ++k) {
            PlanarOutcome outcome = ClipAll(part, split.sectors[k], scratch, source, &numbering);
            if (outcome == PlanarOutcome::Unsupported && source != &body)
                outcome = ClipAll(part, split.sectors[k], scratch, &body);
            switch (outcome) {
            case PlanarOutcome::Done:
                if (!joiner.Add(part))
                    return PlanarOutcome::Unsupported;
                break;
            case PlanarOutcome::Empty:
                break;
            case PlanarOutcome::Unsupported:
                return PlanarOutcome::Unsupported;
            }
        }
    }
    if (joiner.PartCount() == 0)
        return PlanarOutcome::Empty;
    PolyMesh joined;
    if (!joiner.Finish(split.between, joined))
        return PlanarOutcome::Unsupported;
    return Assemble(joined, pieces, pieceMeshes);
}

} // namespace

PlanarOutcome IntersectPlanar(const TopoDS_Shape& a, const TopoDS_Shape& b,
                              std::vector<TopoDS_Shape>& pieces) {
    std::vector<PolyMesh> pieceMeshes;
    std::vector<DeferredShape> deferred;
    const PlanarOutcome outcome = IntersectPlanar(a, nullptr, b, nullptr, deferred, pieceMeshes);
    if (outcome == PlanarOutcome::Done) {
        pieces.clear();
        for (const DeferredShape& piece : deferred)
            pieces.push_back(piece.Get());
    }
    return outcome;
}

PlanarOutcome IntersectPlanar(const DeferredShape& a, const PolyMesh* knownA,
                              const DeferredShape& b, const PolyMesh* knownB,
                              std::vector<DeferredShape>& pieces,
                              std::vector<PolyMesh>& pieceMeshes) {
    PolyMesh readA, readB;
    if ((!knownA && !MeshFromShape(a, readA)) || (!knownB && !MeshFromShape(b, readB)))
        return PlanarOutcome::Unsupported;
    const PolyMesh& meshA = knownA ? *knownA : readA;
    const PolyMesh& meshB = knownB ? *knownB : readB;
    // Either operand may be the cutter; a cut that meets a vertex on one of
    // its planes may still go cleanly the other way round.
    for (int turn = 0; turn < 2; ++turn) {
        const PolyMesh& cutter = turn == 0 ? meshB : meshA;
        const PolyMesh& source = turn == 0 ? meshA : meshB;
        std::vector<HalfSpace> planes;
        if (!ConvexHalfSpaces(cutter, static_cast<int>(source.faces.size()), planes))
            continue;
        PolyMesh body = source;
        const PlanarOutcome outcome = Cut(body, planes, pieces, pieceMeshes);
        if (outcome != PlanarOutcome::Unsupported)
            return outcome;
    }
    // A band that follows an arc is cut sector by sector.
    for (int turn = 0; turn < 2; ++turn) {
        const PolyMesh& cutter = turn == 0 ? meshB : meshA;
        const PolyMesh& body = turn == 0 ? meshA : meshB;
        PrismSectors split;
        if (!SplitPrism(cutter, static_cast<int>(body.faces.size()), split))
            continue;
        const PlanarOutcome outcome = CutBySectors(body, split, pieces, pieceMeshes);
        if (outcome != PlanarOutcome::Unsupported)
            return outcome;
    }
    return PlanarOutcome::Unsupported;
}

void SetPlanarIntersectionEnabled(bool enabled) {
    planarEnabled = enabled;
}

bool PlanarIntersectionEnabled() {
    return planarEnabled;
}

} // namespace sgkernel
