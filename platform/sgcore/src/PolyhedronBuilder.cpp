#include "PolyhedronBuilder.h"

#include "EdgeKey.h"
#include "VertexPool.h"

#include "sgCore.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>

namespace sgkernel {
namespace {

// The corners of every face's loops in one array: loop l runs
// corners[start[l]] up to corners[start[l + 1]].
struct LoopStore {
    std::vector<int> corners;
    std::vector<int> start = std::vector<int>(1, 0);

    std::size_t Size(int l) const { return static_cast<std::size_t>(start[l + 1] - start[l]); }
    const int* Begin(int l) const { return corners.data() + start[l]; }
    int First(int l) const { return corners[start[l]]; }
};

struct IndexedFace {
    // Loops firstLoop .. firstLoop + loopCount of the solid's loop store.
    int firstLoop = 0;
    int loopCount = 0;
    gp_Dir normal;
    double tolerance = kShapeTolerance;
    bool flipped = false;
};

struct EdgeUse {
    int count = 0;
    int face[2] = {-1, -1};
    bool forward[2] = {false, false};
    int index = -1;
};

enum class JoinResult { Done, NeedsSewing, Failed };

// What the solid is made of: points, faces turned outward, and shells.
struct SolidRecipe {
    std::vector<gp_Pnt> points;
    LoopStore loops;
    std::vector<IndexedFace> faces;
    std::vector<std::vector<int>> shells;
};

// Sums the signed volumes of the cones from o over every loop.
double SignedVolume(const std::vector<IndexedFace>& faces, const LoopStore& loops,
                    const std::vector<int>& members, const std::vector<gp_Pnt>& pts) {
    const gp_XYZ o = pts[loops.First(faces[members.front()].firstLoop)].XYZ();
    double six = 0.0;
    for (int f : members) {
        double faceSum = 0.0;
        for (int l = faces[f].firstLoop; l < faces[f].firstLoop + faces[f].loopCount; ++l) {
            const int* loop = loops.Begin(l);
            const std::size_t n = loops.Size(l);
            for (std::size_t i = 1; i + 1 < n; ++i) {
                const gp_XYZ a = pts[loop[0]].XYZ() - o;
                const gp_XYZ b = pts[loop[i]].XYZ() - o;
                const gp_XYZ c = pts[loop[i + 1]].XYZ() - o;
                faceSum += a.Dot(b.Crossed(c));
            }
        }
        six += faces[f].flipped ? -faceSum : faceSum;
    }
    return six / 6.0;
}

// Whether AddFaceAsRead kept the loops of face running as given, starts
// holding the first two corners of each loop given. It only moves the
// outline to the front (swapping it with the first loop) and turns loops
// over; a loop turned over starts at another corner, its corners being
// distinct.
bool LoopsKeptAsGiven(const MeshFace& face, const std::vector<std::pair<int, int>>& starts) {
    const std::size_t n = starts.size();
    if (face.loops.size() != n)
        return false;
    auto same = [&](std::size_t read, std::size_t given) {
        return face.loops[read][0] == starts[given].first &&
               face.loops[read][1] == starts[given].second;
    };
    std::size_t outer = 0;
    if (!same(0, 0)) {
        while (++outer < n && !same(0, outer)) {
        }
        if (outer == n || !same(outer, 0))
            return false;
    }
    for (std::size_t j = 1; j < n; ++j)
        if (j != outer && !same(j, j))
            return false;
    return true;
}

// The mesh MeshFromShape reads from the solid that JoinDirectly builds of
// faces and shells: corners numbered as the kernel's explorer meets them (the
// two vertices of each edge in turn, the lower pool index first), each loop
// from the start of its wire. Empty when it would not be read.
void ReadBack(const std::vector<IndexedFace>& faces, const LoopStore& store,
              const std::vector<std::vector<int>>& shells, const std::vector<gp_Pnt>& pts,
              PolyMesh& read) {
    read = PolyMesh{};
    read.points.reserve(pts.size());
    read.faces.reserve(faces.size());
    std::vector<int> number(pts.size(), -1);
    auto meet = [&](int id) {
        if (number[id] < 0) {
            number[id] = static_cast<int>(read.points.size());
            read.points.push_back(pts[id].XYZ());
        }
    };
    // The corners of each loop in the order its wire runs them.
    for (const std::vector<int>& members : shells)
        for (int f : members) {
            const IndexedFace& face = faces[f];
            for (int l = face.firstLoop; l < face.firstLoop + face.loopCount; ++l) {
                const int* loop = store.Begin(l);
                const std::size_t n = store.Size(l);
                for (std::size_t i = 0; i < n; ++i) {
                    const int a = loop[face.flipped ? n - 1 - i : i];
                    const int b = loop[face.flipped ? (2 * n - 2 - i) % n : (i + 1) % n];
                    meet(std::min(a, b));
                    meet(std::max(a, b));
                }
            }
        }
    // The first two corners of each loop given, to tell whether the reading
    // kept every loop running as given.
    std::vector<std::pair<int, int>> starts;
    bool asGiven = true;
    // The loop that last met each point: AddFaceAsRead takes no loop that
    // meets a point twice.
    std::vector<int> metIn(pts.size(), -1);
    int serial = 0;
    for (const std::vector<int>& members : shells)
        for (int f : members) {
            const IndexedFace& face = faces[f];
            MeshLoops loops(static_cast<std::size_t>(face.loopCount));
            starts.clear();
            for (int k = 0; k < face.loopCount; ++k) {
                const int* loop = store.Begin(face.firstLoop + k);
                const std::size_t n = store.Size(face.firstLoop + k);
                if (n < 3) {
                    read = PolyMesh{};
                    return;
                }
                MeshLoop& run = loops[k];
                run.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    const int id = loop[face.flipped ? n - 1 - i : i];
                    if (metIn[id] == serial) {
                        read = PolyMesh{};
                        return;
                    }
                    metIn[id] = serial;
                    run.push_back(number[id]);
                }
                ++serial;
                starts.emplace_back(run[0], run[1]);
            }
            const gp_Dir normal = face.flipped ? face.normal.Reversed() : face.normal;
            if (!AddDistinctLoopsAsRead(read, normal.XYZ(), std::move(loops))) {
                read = PolyMesh{};
                return;
            }
            asGiven = asGiven && LoopsKeptAsGiven(read.faces.back(), starts);
        }
    // The joining made every edge run once each way in wire order. With the
    // loops as given, FinishReading's closedness check holds: only the
    // rest of it is left.
    bool finished = false;
    if (asGiven) {
        std::vector<int> all(read.faces.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        finished = read.faces.size() >= 4 && MeshVolume(read, all) > 0.0;
    } else {
        finished = FinishReading(read);
    }
    if (!finished)
        read = PolyMesh{};
}

// The Open CASCADE solid of oriented faces and shells.
TopoDS_Shape MakeShape(const SolidRecipe& recipe) {
    const std::vector<gp_Pnt>& pts = recipe.points;
    const std::vector<IndexedFace>& faces = recipe.faces;
    const LoopStore& loops = recipe.loops;
    const std::vector<std::vector<int>>& shells = recipe.shells;
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> vertices(pts.size());
    std::vector<double> vertexTol(pts.size(), kShapeTolerance);
    for (const IndexedFace& face : faces)
        for (int l = face.firstLoop; l < face.firstLoop + face.loopCount; ++l)
            for (std::size_t i = 0; i < loops.Size(l); ++i) {
                const int id = loops.Begin(l)[i];
                vertexTol[id] = std::max(vertexTol[id], face.tolerance);
            }
    for (std::size_t i = 0; i < pts.size(); ++i)
        builder.MakeVertex(vertices[i], pts[i], vertexTol[i]);

    std::vector<TopoDS_Edge> edgeShapes;
    std::unordered_map<std::uint64_t, int> edges;
    edges.reserve(faces.size() * 8);
    auto edgeFor = [&](int a, int b) -> TopoDS_Edge {
        const auto [found, added] =
            edges.emplace(EdgeKey(a, b), static_cast<int>(edgeShapes.size()));
        if (added) {
            const int lo = std::min(a, b), hi = std::max(a, b);
            edgeShapes.push_back(BRepBuilderAPI_MakeEdge(vertices[lo], vertices[hi]).Edge());
        }
        const TopoDS_Edge& e = edgeShapes[found->second];
        return TopoDS::Edge(a < b ? e.Oriented(TopAbs_FORWARD) : e.Oriented(TopAbs_REVERSED));
    };

    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    TopoDS_Solid lastSolid;
    for (const std::vector<int>& members : shells) {
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (int f : members) {
            const IndexedFace& face = faces[f];
            const gp_Dir normal = face.flipped ? face.normal.Reversed() : face.normal;
            Handle(Geom_Plane) plane =
                new Geom_Plane(gp_Ax3(pts[loops.First(face.firstLoop)], normal));
            TopoDS_Face faceShape;
            builder.MakeFace(faceShape, plane, face.tolerance);
            // Edges on a plane need no stored curve of their own there: the
            // kernel projects them when asked.
            for (int l = face.firstLoop; l < face.firstLoop + face.loopCount; ++l) {
                const int* loop = loops.Begin(l);
                TopoDS_Wire wire;
                builder.MakeWire(wire);
                const std::size_t n = loops.Size(l);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t k = face.flipped ? n - 1 - i : i;
                    const std::size_t kNext = face.flipped ? (k + n - 1) % n : (k + 1) % n;
                    builder.Add(wire, edgeFor(loop[k], loop[kNext]));
                }
                wire.Closed(true);
                builder.Add(faceShape, wire);
            }
            builder.Add(shell, faceShape);
        }
        shell.Closed(true);
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        builder.Add(compound, solid);
        lastSolid = solid;
    }
    if (shells.size() == 1)
        return lastSolid;
    return compound;
}

JoinResult JoinIndexed(std::vector<gp_Pnt>&& points, LoopStore&& store,
                       std::vector<IndexedFace>&& faces, std::size_t corners, DeferredShape& out,
                       PolyMesh* read);

// Appends the face of poly, its corners numbered by the pool; repeated
// corners in a row are one. False when a loop keeps fewer than three.
bool IndexFace(const PlanarPolygon& poly, VertexPool& pool, LoopStore& store,
               std::vector<IndexedFace>& faces) {
    IndexedFace face;
    face.normal = poly.normal;
    face.tolerance = std::max(kShapeTolerance, poly.deviation * 1.5);
    face.firstLoop = static_cast<int>(store.start.size()) - 1;
    face.loopCount = static_cast<int>(poly.loops.size());
    for (const Loop& loop : poly.loops) {
        std::vector<int>& ids = store.corners;
        const std::size_t first = ids.size();
        for (const gp_Pnt& p : loop) {
            const int id = pool.Index(p);
            if (ids.size() == first || ids.back() != id)
                ids.push_back(id);
        }
        while (ids.size() > first + 1 && ids.back() == ids[first])
            ids.pop_back();
        if (ids.size() - first < 3)
            return false;
        store.start.push_back(static_cast<int>(ids.size()));
    }
    faces.push_back(face);
    return true;
}

JoinResult JoinDirectly(const std::vector<const PlanarPolygon*>& polygons, DeferredShape& out,
                        PolyMesh* read) {
    VertexPool pool;
    std::size_t corners = 0;
    for (const PlanarPolygon* poly : polygons)
        for (const Loop& loop : poly->loops)
            corners += loop.size();
    pool.Reserve(corners);
    std::vector<IndexedFace> faces;
    faces.reserve(polygons.size());
    LoopStore store;
    store.corners.reserve(corners);
    std::size_t loopCount = 0;
    for (const PlanarPolygon* poly : polygons)
        loopCount += poly->loops.size();
    store.start.reserve(loopCount + 1);
    for (const PlanarPolygon* poly : polygons)
        if (!IndexFace(*poly, pool, store, faces))
            return JoinResult::NeedsSewing;
    return JoinIndexed(pool.TakePoints(), std::move(store), std::move(faces), corners, out, read);
}

// Joins faces whose loops index pts: every edge shared by two faces.
// corners sizes the edge map's buffer.
JoinResult JoinIndexed(std::vector<gp_Pnt>&& points, LoopStore&& store,
                       std::vector<IndexedFace>&& faces, std::size_t corners, DeferredShape& out,
                       PolyMesh* read) {
    // Every edge must be used by exactly two faces. The map's iteration
    // order decides the order of the shells' faces; its nodes come from one
    // buffer, which does not change that order.
    std::pmr::monotonic_buffer_resource nodes(corners * 48 + 1024);
    std::pmr::unordered_map<std::uint64_t, EdgeUse> edges(&nodes);
    edges.reserve(faces.size() * 8);
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        for (int l = faces[f].firstLoop; l < faces[f].firstLoop + faces[f].loopCount; ++l) {
            const int* loop = store.Begin(l);
            const std::size_t n = store.Size(l);
            for (std::size_t i = 0; i < n; ++i) {
                const int a = loop[i], b = loop[(i + 1) % n];
                EdgeUse& use = edges[EdgeKey(a, b)];
                if (use.count >= 2)
                    return JoinResult::NeedsSewing;
                use.face[use.count] = f;
                use.forward[use.count] = a < b;
                ++use.count;
            }
        }
    // Neighbour relation: differ means one of the two faces has to turn over.
    // The neighbours of face f are next[first[f]] to next[first[f + 1]], in
    // the order of the edge map.
    std::vector<int> first(faces.size() + 1, 0);
    for (const auto& entry : edges) {
        const EdgeUse& use = entry.second;
        if (use.count != 2)
            return JoinResult::NeedsSewing;
        ++first[use.face[0] + 1];
        ++first[use.face[1] + 1];
    }
    for (std::size_t f = 0; f < faces.size(); ++f)
        first[f + 1] += first[f];
    std::vector<std::pair<int, bool>> next(static_cast<std::size_t>(first.back()));
    {
        std::vector<int> filled(first.begin(), first.end() - 1);
        for (const auto& entry : edges) {
            const EdgeUse& use = entry.second;
            const bool differ = use.forward[0] == use.forward[1];
            next[filled[use.face[0]]++] = {use.face[1], differ};
            next[filled[use.face[1]]++] = {use.face[0], differ};
        }
    }

    // Orient each connected shell consistently, then outward.
    const std::vector<gp_Pnt>& pts = points;
    std::vector<int> shellOf(faces.size(), -1);
    std::vector<std::vector<int>> shells;
    std::vector<int> stack;
    for (int seed = 0; seed < static_cast<int>(faces.size()); ++seed) {
        if (shellOf[seed] >= 0)
            continue;
        const int shell = static_cast<int>(shells.size());
        shells.emplace_back();
        stack.assign(1, seed);
        shellOf[seed] = shell;
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            shells[shell].push_back(f);
            for (int k = first[f]; k < first[f + 1]; ++k) {
                const auto [g, differ] = next[k];
                const bool want = faces[f].flipped != differ;
                if (shellOf[g] < 0) {
                    shellOf[g] = shell;
                    faces[g].flipped = want;
                    stack.push_back(g);
                } else if (faces[g].flipped != want) {
                    return JoinResult::Failed;
                }
            }
        }
        const double volume = SignedVolume(faces, store, shells[shell], pts);
        if (!(std::abs(volume) > kMinVolume))
            return JoinResult::Failed;
        if (volume < 0.0)
            for (int f : shells[shell])
                faces[f].flipped = !faces[f].flipped;
    }

    if (read)
        ReadBack(faces, store, shells, pts, *read);
    auto recipe = std::make_shared<SolidRecipe>();
    recipe->points = std::move(points);
    recipe->loops = std::move(store);
    recipe->faces = std::move(faces);
    recipe->shells = std::move(shells);
    const bool solid = recipe->shells.size() == 1;
    out = DeferredShape([recipe] { return MakeShape(*recipe); }, solid);
    return JoinResult::Done;
}

TopoDS_Face MakeSeparateFace(const PlanarPolygon& poly) {
    auto wireOf = [](const Loop& loop) {
        BRepBuilderAPI_MakePolygon maker;
        for (const gp_Pnt& p : loop)
            maker.Add(p);
        maker.Close();
        return maker.Wire();
    };
    const gp_Pln plane(poly.loops[0][0], poly.normal);
    BRepBuilderAPI_MakeFace maker(plane, wireOf(poly.loops[0]), true);
    for (std::size_t i = 1; i < poly.loops.size(); ++i)
        maker.Add(wireOf(poly.loops[i]));
    return maker.Face();
}

int SewAndClose(const std::vector<const PlanarPolygon*>& polygons, DeferredShape& out) {
    double tolerance = 10.0 * kJoinTolerance;
    for (const PlanarPolygon* poly : polygons)
        tolerance = std::max(tolerance, 2.0 * poly->deviation);
    BRepBuilderAPI_Sewing sewing(tolerance, true, true, true, false);
    for (const PlanarPolygon* poly : polygons)
        sewing.Add(MakeSeparateFace(*poly));
    sewing.Perform();
    if (sewing.NbFreeEdges() > 0 || sewing.NbMultipleEdges() > 0)
        return SG_ER_OPEN_SHELL;
    const TopoDS_Shape sewn = sewing.SewedShape();

    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    int count = 0;
    TopoDS_Solid lastSolid;
    for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next()) {
        TopoDS_Shell shell = TopoDS::Shell(it.Current());
        BRepBuilderAPI_MakeSolid maker(shell);
        if (!maker.IsDone())
            return SG_ER_KERNEL_FAILURE;
        TopoDS_Solid solid = maker.Solid();
        if (!BRepLib::OrientClosedSolid(solid))
            return SG_ER_OPEN_SHELL;
        builder.Add(compound, solid);
        lastSolid = solid;
        ++count;
    }
    if (count == 0)
        return SG_ER_OPEN_SHELL;
    if (count == 1)
        out = lastSolid;
    else
        out = compound;
    return SG_ER_SUCCESS;
}

// The plane MakePlanarPolygon gives the side a, b, c, d when it keeps all
// four corners and takes the side; false when it would drop a corner or
// refuse the side.
bool SidePlane(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d, gp_Dir& normal,
               double& deviation) {
    const gp_Pnt* corners[4] = {&a, &b, &c, &d};
    for (const gp_Pnt* p : corners)
        if (!std::isfinite(p->X()) || !std::isfinite(p->Y()) || !std::isfinite(p->Z()))
            return false;
    if (!(a.Distance(b) >= kJoinTolerance) || !(b.Distance(c) >= kJoinTolerance) ||
        !(c.Distance(d) >= kJoinTolerance) || d.Distance(a) < kJoinTolerance)
        return false;
    // LoopAreaVector's sum, term by term.
    const gp_XYZ o = a.XYZ();
    gp_XYZ area(0.0, 0.0, 0.0);
    area += (b.XYZ() - o).Crossed(c.XYZ() - o);
    area += (c.XYZ() - o).Crossed(d.XYZ() - o);
    if (!(area.Modulus() > kJoinTolerance * kJoinTolerance))
        return false;
    normal = gp_Dir(area);
    deviation = 0.0;
    for (const gp_Pnt* p : corners)
        deviation = std::max(deviation, std::abs((p->XYZ() - o).Dot(normal.XYZ())));
    return !(deviation > kPlanarTolerance);
}

bool SameBits(const gp_Pnt& p, const gp_Pnt& q) {
    return std::memcmp(&p, &q, sizeof(gp_Pnt)) == 0;
}

} // namespace

bool BuildClosedPrism(const PlanarPolygon& base, const PlanarPolygon& top, const gp_Vec& shift,
                      DeferredShape& out, PolyMesh* read, int& code) {
    if (read)
        *read = PolyMesh{};
    if (base.loops.size() != top.loops.size())
        return false;
    std::size_t n = 0;
    for (std::size_t k = 0; k < base.loops.size(); ++k) {
        if (base.loops[k].size() != top.loops[k].size())
            return false;
        n += base.loops[k].size();
    }
    // Base and top are indexed as JoinDirectly indexes them; each side's
    // corners are stored points met again exactly, so they take those
    // points' numbers when no corner joined another.
    const std::size_t corners = 6 * n;
    VertexPool pool;
    pool.Reserve(corners);
    std::vector<IndexedFace> faces;
    faces.reserve(2 + n);
    LoopStore store;
    store.corners.reserve(corners);
    store.start.reserve(2 * base.loops.size() + n + 1);
    for (const PlanarPolygon* poly : {&base, &top})
        if (!IndexFace(*poly, pool, store, faces))
            return false;
    if (pool.Points().size() != 2 * n)
        return false;
    int baseStart = 0;
    for (const Loop& loop : base.loops) {
        const int m = static_cast<int>(loop.size());
        const int topStart = baseStart + static_cast<int>(n);
        for (int i = 0; i < m; ++i) {
            const int j = (i + 1) % m;
            const gp_Pnt& a = loop[i];
            const gp_Pnt& b = loop[j];
            const gp_Pnt a1 = a.Translated(shift);
            const gp_Pnt b1 = b.Translated(shift);
            if (!SameBits(a1, pool.Points()[topStart + i]) ||
                !SameBits(b1, pool.Points()[topStart + j]))
                return false;
            IndexedFace side;
            if (!SidePlane(a, b, b1, a1, side.normal, side.tolerance))
                return false;
            side.tolerance = std::max(kShapeTolerance, side.tolerance * 1.5);
            side.firstLoop = static_cast<int>(store.start.size()) - 1;
            side.loopCount = 1;
            store.corners.insert(store.corners.end(),
                                 {baseStart + i, baseStart + j, topStart + j, topStart + i});
            store.start.push_back(static_cast<int>(store.corners.size()));
            faces.push_back(side);
        }
        baseStart += m;
    }
    switch (
        JoinIndexed(pool.TakePoints(), std::move(store), std::move(faces), corners, out, read)) {
    case JoinResult::Done:
        code = SG_ER_SUCCESS;
        return true;
    case JoinResult::Failed:
        code = SG_ER_OPEN_SHELL;
        return true;
    case JoinResult::NeedsSewing:
        break;
    }
    return false;
}

int BuildClosedSolid(const std::vector<const PlanarPolygon*>& polygons, DeferredShape& out,
                     PolyMesh* read) {
    if (read)
        *read = PolyMesh{};
    if (polygons.size() < 4)
        return SG_ER_OPEN_SHELL;
    switch (JoinDirectly(polygons, out, read)) {
    case JoinResult::Done:
        return SG_ER_SUCCESS;
    case JoinResult::Failed:
        return SG_ER_OPEN_SHELL;
    case JoinResult::NeedsSewing:
        break;
    }
    return SewAndClose(polygons, out);
}

int BuildClosedSolid(const std::vector<const PlanarPolygon*>& polygons, TopoDS_Shape& out,
                     PolyMesh* read) {
    DeferredShape deferred;
    const int code = BuildClosedSolid(polygons, deferred, read);
    if (code == SG_ER_SUCCESS)
        out = deferred.Get();
    return code;
}

} // namespace sgkernel
