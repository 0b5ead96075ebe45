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
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>

namespace sgkernel {
namespace {

struct IndexedFace {
    std::vector<std::vector<int>> loops;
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
    std::vector<IndexedFace> faces;
    std::vector<std::vector<int>> shells;
};

// Sums the signed volumes of the cones from o over every loop.
double SignedVolume(const std::vector<IndexedFace>& faces, const std::vector<int>& members,
                    const std::vector<gp_Pnt>& pts) {
    const gp_XYZ o = pts[faces[members.front()].loops[0][0]].XYZ();
    double six = 0.0;
    for (int f : members) {
        double faceSum = 0.0;
        for (const std::vector<int>& loop : faces[f].loops)
            for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
                const gp_XYZ a = pts[loop[0]].XYZ() - o;
                const gp_XYZ b = pts[loop[i]].XYZ() - o;
                const gp_XYZ c = pts[loop[i + 1]].XYZ() - o;
                faceSum += a.Dot(b.Crossed(c));
            }
        six += faces[f].flipped ? -faceSum : faceSum;
    }
    return six / 6.0;
}

// The mesh MeshFromShape reads from the solid that JoinDirectly builds of
// faces and shells: corners numbered as the kernel's explorer meets them (the
// two vertices of each edge in turn, the lower pool index first), each loop
// from the start of its wire. Empty when it would not be read.
void ReadBack(const std::vector<IndexedFace>& faces, const std::vector<std::vector<int>>& shells,
              const std::vector<gp_Pnt>& pts, PolyMesh& read) {
    read = PolyMesh{};
    // The corners of loop in the order its wire runs them.
    auto wireOrder = [](const IndexedFace& face, const std::vector<int>& loop) {
        const std::size_t n = loop.size();
        std::vector<int> run(n);
        for (std::size_t i = 0; i < n; ++i)
            run[i] = loop[face.flipped ? n - 1 - i : i];
        return run;
    };
    std::vector<int> number(pts.size(), -1);
    auto meet = [&](int id) {
        if (number[id] < 0) {
            number[id] = static_cast<int>(read.points.size());
            read.points.push_back(pts[id].XYZ());
        }
    };
    for (const std::vector<int>& members : shells)
        for (int f : members)
            for (const std::vector<int>& loop : faces[f].loops) {
                const std::vector<int> run = wireOrder(faces[f], loop);
                for (std::size_t i = 0; i < run.size(); ++i) {
                    const int a = run[i], b = run[(i + 1) % run.size()];
                    meet(std::min(a, b));
                    meet(std::max(a, b));
                }
            }
    for (const std::vector<int>& members : shells)
        for (int f : members) {
            const IndexedFace& face = faces[f];
            std::vector<std::vector<int>> loops;
            loops.reserve(face.loops.size());
            for (const std::vector<int>& loop : face.loops) {
                std::vector<int> run = wireOrder(face, loop);
                for (int& id : run)
                    id = number[id];
                loops.push_back(std::move(run));
            }
            const gp_Dir normal = face.flipped ? face.normal.Reversed() : face.normal;
            if (!AddFaceAsRead(read, normal.XYZ(), std::move(loops))) {
                read = PolyMesh{};
                return;
            }
        }
    if (!FinishReading(read))
        read = PolyMesh{};
}

// The Open CASCADE solid of oriented faces and shells.
TopoDS_Shape MakeShape(const SolidRecipe& recipe) {
    const std::vector<gp_Pnt>& pts = recipe.points;
    const std::vector<IndexedFace>& faces = recipe.faces;
    const std::vector<std::vector<int>>& shells = recipe.shells;
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> vertices(pts.size());
    std::vector<double> vertexTol(pts.size(), kShapeTolerance);
    for (const IndexedFace& face : faces)
        for (const std::vector<int>& loop : face.loops)
            for (int id : loop)
                vertexTol[id] = std::max(vertexTol[id], face.tolerance);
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
            Handle(Geom_Plane) plane = new Geom_Plane(gp_Ax3(pts[face.loops[0][0]], normal));
            TopoDS_Face faceShape;
            builder.MakeFace(faceShape, plane, face.tolerance);
            // Edges on a plane need no stored curve of their own there: the
            // kernel projects them when asked.
            for (const std::vector<int>& loop : face.loops) {
                TopoDS_Wire wire;
                builder.MakeWire(wire);
                const std::size_t n = loop.size();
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
    for (const PlanarPolygon* poly : polygons) {
        IndexedFace face;
        face.normal = poly->normal;
        face.tolerance = std::max(kShapeTolerance, poly->deviation * 1.5);
        face.loops.reserve(poly->loops.size());
        for (const Loop& loop : poly->loops) {
            std::vector<int> ids;
            ids.reserve(loop.size());
            for (const gp_Pnt& p : loop) {
                const int id = pool.Index(p);
                if (ids.empty() || ids.back() != id)
                    ids.push_back(id);
            }
            while (ids.size() > 1 && ids.back() == ids.front())
                ids.pop_back();
            if (ids.size() < 3)
                return JoinResult::NeedsSewing;
            face.loops.push_back(std::move(ids));
        }
        faces.push_back(std::move(face));
    }

    // Every edge must be used by exactly two faces. The map's iteration
    // order decides the order of the shells' faces; its nodes come from one
    // buffer, which does not change that order.
    std::pmr::monotonic_buffer_resource nodes(corners * 48 + 1024);
    std::pmr::unordered_map<std::uint64_t, EdgeUse> edges(&nodes);
    edges.reserve(polygons.size() * 8);
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        for (const std::vector<int>& loop : faces[f].loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const int a = loop[i], b = loop[(i + 1) % loop.size()];
                EdgeUse& use = edges[EdgeKey(a, b)];
                if (use.count >= 2)
                    return JoinResult::NeedsSewing;
                use.face[use.count] = f;
                use.forward[use.count] = a < b;
                ++use.count;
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
    const std::vector<gp_Pnt>& pts = pool.Points();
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
        const double volume = SignedVolume(faces, shells[shell], pts);
        if (!(std::abs(volume) > kMinVolume))
            return JoinResult::Failed;
        if (volume < 0.0)
            for (int f : shells[shell])
                faces[f].flipped = !faces[f].flipped;
    }

    if (read)
        ReadBack(faces, shells, pts, *read);
    auto recipe = std::make_shared<SolidRecipe>();
    recipe->points = pool.TakePoints();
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

} // namespace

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
