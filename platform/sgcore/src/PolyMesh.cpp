/*
 * Reads a solid with only planar faces and straight edges from an OCCT shape into indexed points
 * and faces, and supplies the loop tools the mesh code builds on: signed loop area, a 2D frame for
 * a face's plane, grouping loops into faces with holes, chaining successor maps into loops,
 * dropping unused points, and checks that the surface is closed, consistently oriented and of
 * positive volume. MeshFromShape numbers the vertices through one indexed map and turns each wire
 * into a loop, either by chaining its edges directly or through the wire explorer. Each face's
 * loops go through AddLoopsAsRead, and FinishReading checks the whole mesh. The wire-chain switch
 * is one flag shared by every read.
 */
#include "PolyMesh.h"

#include "EdgeKey.h"

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace sgkernel {

// Fans triangles out from loop[0] and sums their cross products, which gives twice the vector
// area; dotting with the normal gives twice the signed area, positive when the loop runs
// counterclockwise seen from the normal's side. Example: (0,0),(1,0),(1,1),(0,1) with normal z
// gives 1 + 1 = 2. The loop must not be empty.
double LoopArea(const std::vector<gp_XYZ>& points, const MeshLoop& loop, const gp_XYZ& normal) {
    gp_XYZ sum(0.0, 0.0, 0.0);
    const gp_XYZ& o = points[loop[0]];
    for (std::size_t i = 1; i + 1 < loop.size(); ++i)
        sum += (points[loop[i]] - o).Crossed(points[loop[i + 1]] - o);
    return sum.Dot(normal);
}

Plane2D::Plane2D(const gp_XYZ& normal) {
    // The seed is the x axis unless the normal lies mostly along x, so the cross product below
    // never comes near zero.
    const gp_XYZ seed = std::abs(normal.X()) < 0.6 ? gp_XYZ(1, 0, 0) : gp_XYZ(0, 1, 0);
    u = normal.Crossed(seed).Normalized();
    // With a unit normal, u × v equals the normal, so counterclockwise in (u, v) matches a
    // positive LoopArea.
    v = normal.Crossed(u);
}

namespace {

// Read by MeshFromShape on every wire; changed only through SetWireChainEnabled.
bool wireChainEnabled = true;

// Loops smaller than this (twice the area, square metres) are degenerate.
constexpr double kMinTwiceArea = 1e-10;

// Even-odd crossing test of a ray towards +u in the plane's coordinates. The half-open test on y
// counts a shared corner once and skips edges parallel to u, so yj - yi is never zero where it
// divides. A point on the boundary may fall either way.
bool Inside(const std::vector<gp_XYZ>& points, const MeshLoop& loop, const Plane2D& plane,
            const gp_XYZ& p) {
    const double px = p.Dot(plane.u), py = p.Dot(plane.v);
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const double xi = points[loop[i]].Dot(plane.u), yi = points[loop[i]].Dot(plane.v);
        const double xj = points[loop[j]].Dot(plane.u), yj = points[loop[j]].Dot(plane.v);
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool IsLine(const TopoDS_Edge& edge) {
    if (BRep_Tool::Degenerated(edge))
        return false;
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return false;
    // A trimmed line counts as a line, so only one level of trimming is taken off.
    if (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    return !Handle(Geom_Line)::DownCast(curve).IsNull();
}

// The corners of a wire as the wire explorer gives them on a face, from the
// first edge on, each edge followed by the one that starts where it ends.
// False when the edges do not chain one after the other (the explorer then
// decides) or an edge is no line.
bool ChainWire(const TopoDS_Wire& wire, const TopTools_IndexedMapOfShape& vertices,
               MeshLoop& loop) {
    std::vector<std::pair<int, int>> ends;
    std::unordered_map<int, int> startingAt;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE)
            return false;
        const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
        const TopAbs_Orientation orientation = edge.Orientation();
        if ((orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED) || !IsLine(edge))
            return false;
        // Passing true takes the edge's orientation into account, so first and last follow the
        // wire's running direction.
        const TopoDS_Vertex first = TopExp::FirstVertex(edge, Standard_True);
        const TopoDS_Vertex last = TopExp::LastVertex(edge, Standard_True);
        if (first.IsNull() || last.IsNull())
            return false;
        // FindIndex gives 0 for a vertex missing from the map, so a or b becomes negative. Edges
        // of zero length and two edges starting at one corner are refused.
        const int a = vertices.FindIndex(first) - 1, b = vertices.FindIndex(last) - 1;
        if (a < 0 || b < 0 || a == b ||
            !startingAt.emplace(a, static_cast<int>(ends.size())).second)
            return false;
        ends.emplace_back(a, b);
    }
    if (ends.empty())
        return false;
    // Walks from edge 0 to the edge starting where the current one ends. Since two edges may end
    // at one corner, the walk can enter a cycle that skips edge 0; the size check stops it.
    loop.clear();
    int at = 0;
    do {
        loop.push_back(ends[at].first);
        auto found = startingAt.find(ends[at].second);
        if (found == startingAt.end() || loop.size() > ends.size())
            return false;
        at = found->second;
    } while (at != 0);
    // A cycle shorter than the wire means the wire has more than one piece.
    return loop.size() == ends.size();
}

} // namespace

bool GroupLoops(const std::vector<gp_XYZ>& points, std::vector<MeshLoop>&& loops,
                const gp_XYZ& normal, std::vector<MeshFace>& out) {
    // A single loop running clockwise, or with too small an area, gives no face and false.
    if (loops.size() == 1) {
        // One loop: a face of its own when it runs counterclockwise.
        if (loops[0].size() < 3)
            return false;
        const double area = LoopArea(points, loops[0], normal);
        if (!(std::abs(area) > kMinTwiceArea) || !(area > 0.0))
            return false;
        MeshFace& face = out.emplace_back();
        face.normal = normal;
        face.loops.push_back(std::move(loops[0]));
        return true;
    }
    boost::container::small_vector<double, 8> area(loops.size());
    boost::container::small_vector<std::size_t, 8> outers, holes;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3)
            return false;
        area[i] = LoopArea(points, loops[i], normal);
        if (!(std::abs(area[i]) > kMinTwiceArea))
            return false;
        (area[i] > 0.0 ? outers : holes).push_back(i);
    }
    // Only holes fails; no loops at all succeeds without adding a face.
    if (outers.empty())
        return holes.empty();
    const std::size_t first = out.size();
    for (std::size_t i : outers) {
        MeshFace& face = out.emplace_back();
        face.normal = normal;
        face.loops.push_back(std::move(loops[i]));
    }
    const Plane2D plane(normal);
    // Each hole goes to the outline of smallest area that contains the hole's first point, that is
    // the innermost one; a single outline takes every hole untested. On false, out may already
    // hold the outlines added above.
    for (std::size_t h : holes) {
        std::size_t best = outers.size();
        if (outers.size() == 1) {
            best = 0;
        } else {
            const gp_XYZ& probe = points[loops[h][0]];
            for (std::size_t k = 0; k < outers.size(); ++k)
                if (Inside(points, out[first + k].loops[0], plane, probe) &&
                    (best == outers.size() || area[outers[k]] < area[outers[best]]))
                    best = k;
            if (best == outers.size())
                return false;
        }
        out[first + best].loops.push_back(std::move(loops[h]));
    }
    return true;
}

namespace {

// Follows next from each start until it comes back. Starts that lie on an earlier loop are
// skipped: with next {1→2, 2→3, 3→1} and starts {1, 3}, one loop [1, 2, 3] results. The chain
// fails when it reaches a point with no successor, or closes on a point other than its start.
template <class NextMap>
bool ChainLoopsOf(const NextMap& next, const std::vector<int>& starts, std::vector<MeshLoop>& out) {
    // Only keys of next can be met twice: any other point ends the chain.
    if (next.empty())
        return starts.empty();
    int low = next.begin()->first, top = low;
    for (const auto& entry : next) {
        low = std::min(low, entry.first);
        top = std::max(top, entry.first);
    }
    // The marks cover only the key range low..top; the 64-bit difference keeps top - low from
    // overflowing.
    boost::container::small_vector<char, 512> done(
        static_cast<std::size_t>(std::int64_t(top) - low + 1), 0);
    auto isDone = [&](int id) { return id >= low && id <= top && done[id - std::int64_t(low)]; };
    for (int first : starts) {
        if (isDone(first))
            continue;
        MeshLoop loop;
        int at = first;
        while (!isDone(at)) {
            if (at >= low && at <= top)
                done[at - std::int64_t(low)] = 1;
            loop.push_back(at);
            auto found = next.find(at);
            if (found == next.end())
                return false;
            at = found->second;
        }
        if (at != first)
            return false;
        out.push_back(std::move(loop));
    }
    return true;
}

} // namespace

bool ChainLoops(const std::unordered_map<int, int>& next, const std::vector<int>& starts,
                std::vector<MeshLoop>& out) {
    return ChainLoopsOf(next, starts, out);
}

bool ChainLoops(const std::pmr::unordered_map<int, int>& next, const std::vector<int>& starts,
                std::vector<MeshLoop>& out) {
    return ChainLoopsOf(next, starts, out);
}

// Drops the points no loop uses, keeping order, and renumbers the loops; kept[new] is the old
// number. Example: five points of which only 1 and 3 are used give kept {1, 3}, with 1 becoming 0
// and 3 becoming 1.
void CompactMesh(PolyMesh& mesh, std::vector<int>& kept) {
    std::vector<int> number(mesh.points.size(), -1);
    for (const MeshFace& face : mesh.faces)
        for (const MeshLoop& loop : face.loops)
            for (int id : loop)
                number[id] = 0;
    kept.clear();
    for (std::size_t i = 0; i < number.size(); ++i)
        if (number[i] == 0) {
            number[i] = static_cast<int>(kept.size());
            // Moving in place is sound because kept.size() never exceeds i.
            mesh.points[kept.size()] = mesh.points[i];
            kept.push_back(static_cast<int>(i));
        }
    mesh.points.resize(kept.size());
    for (MeshFace& face : mesh.faces)
        for (MeshLoop& loop : face.loops)
            for (int& id : loop)
                id = number[id];
}

bool ClosedAndOriented(const PolyMesh& mesh) {
    // Every directed edge once, and its reverse among them: the keys sit in
    // one open-addressed table.
    std::size_t edges = 0;
    for (const MeshFace& face : mesh.faces)
        for (const MeshLoop& loop : face.loops)
            edges += loop.size();
    // A power of two at least twice the edge count keeps the table at most half full, so linear
    // probing ends quickly. Example: 20 edges give 64 slots.
    std::size_t size = 16;
    while (size < 2 * edges)
        size *= 2;
    constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
    std::vector<std::uint64_t> table(size, kEmpty);
    auto slot = [&](std::uint64_t key) {
        return static_cast<std::size_t>((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull >> 20) &
               (size - 1);
    };
    // First pass: a directed edge met twice fails, since two faces would run one edge the same
    // way.
    for (const MeshFace& face : mesh.faces)
        for (const MeshLoop& loop : face.loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const std::uint64_t key =
                    DirectedEdgeKey(loop[i], loop[i + 1 < loop.size() ? i + 1 : 0]);
                std::size_t k = slot(key);
                while (table[k] != kEmpty) {
                    if (table[k] == key)
                        return false;
                    k = (k + 1) & (size - 1);
                }
                table[k] = key;
            }
    // Second pass: every edge's reverse must be present, so each edge borders exactly two loops
    // running it in opposite directions.
    for (const MeshFace& face : mesh.faces)
        for (const MeshLoop& loop : face.loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const std::uint64_t key =
                    DirectedEdgeKey(loop[i + 1 < loop.size() ? i + 1 : 0], loop[i]);
                std::size_t k = slot(key);
                while (table[k] != key) {
                    if (table[k] == kEmpty)
                        return false;
                    k = (k + 1) & (size - 1);
                }
            }
    return true;
}

void SetWireChainEnabled(bool enabled) {
    wireChainEnabled = enabled;
}

namespace {

// At least three indexes, each below count and none twice.
bool DistinctIndexes(const MeshLoop& loop, int count) {
    if (loop.size() < 3)
        return false;
    for (int id : loop)
        if (id < 0 || id >= count)
            return false;
    // Short loops compare every pair.
    if (loop.size() <= 16) {
        for (std::size_t i = 1; i < loop.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (loop[i] == loop[j])
                    return false;
        return true;
    }
    // Longer ones mark their indexes in a table kept per thread, every mark
    // taken off again before returning.
    static thread_local std::vector<unsigned char> seen;
    if (seen.size() < static_cast<std::size_t>(count))
        seen.resize(static_cast<std::size_t>(count));
    std::size_t marked = 0;
    bool distinct = true;
    for (; marked < loop.size(); ++marked) {
        unsigned char& mark = seen[static_cast<std::size_t>(loop[marked])];
        if (mark) {
            distinct = false;
            break;
        }
        mark = 1;
    }
    for (std::size_t i = 0; i < marked; ++i)
        seen[static_cast<std::size_t>(loop[i])] = 0;
    return distinct;
}

// AddFaceAsRead on loops of distinct indexes already in the mesh's form.
bool AddDistinctLoops(PolyMesh& mesh, const gp_XYZ& normal, MeshLoops&& loops) {
    if (loops.empty())
        return false;
    // The outline is the loop of largest area; orient it and the holes.
    std::size_t outer = 0;
    boost::container::small_vector<double, 4> area(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        area[i] = LoopArea(mesh.points, loops[i], normal);
        if (std::abs(area[i]) > std::abs(area[outer]))
            outer = i;
    }
    if (outer != 0) {
        loops[0].swap(loops[outer]);
        std::swap(area[0], area[outer]);
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // A loop of too small area fails before the face is added, so the mesh is left unchanged.
        if (!(std::abs(area[i]) > kMinTwiceArea))
            return false;
        if ((area[i] > 0.0) != (i == 0))
            std::reverse(loops[i].begin(), loops[i].end());
    }
    // Made in place: the loops are moved once.
    const int origin = static_cast<int>(mesh.faces.size());
    MeshFace& meshFace = mesh.faces.emplace_back();
    meshFace.normal = normal;
    meshFace.origin = origin;
    meshFace.loops = std::move(loops);
    return true;
}

// AddFaceAsRead on loops already in the mesh's form.
bool AddLoopsAsRead(PolyMesh& mesh, const gp_XYZ& normal, MeshLoops&& loops) {
    // All loops are checked before any face is added, so a failure leaves the mesh unchanged.
    for (const MeshLoop& loop : loops)
        if (!DistinctIndexes(loop, static_cast<int>(mesh.points.size())))
            return false;
    return AddDistinctLoops(mesh, normal, std::move(loops));
}

} // namespace

bool MeshFromShape(const TopoDS_Shape& shape, PolyMesh& mesh) {
    if (shape.IsNull())
        return false;
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    mesh.points.clear();
    mesh.faces.clear();
    mesh.points.reserve(static_cast<std::size_t>(vertices.Extent()));
    // Point i is the map's vertex i + 1; every loop index below relies on this numbering.
    for (int i = 1; i <= vertices.Extent(); ++i)
        mesh.points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).XYZ());

    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        const auto plane = Handle(Geom_Plane)::DownCast(surface);
        // A face whose surface is not a plane fails the whole read and leaves the mesh partly
        // filled.
        if (plane.IsNull())
            return false;
        // The plane's axis is moved by the face's location and flipped for a reversed face. The
        // loops keep the wire's direction, and AddDistinctLoops orients them against this normal.
        gp_XYZ normal = plane->Axis().Direction().Transformed(location.Transformation()).XYZ();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        else if (face.Orientation() != TopAbs_FORWARD)
            return false;

        MeshLoops loops;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            MeshLoop loop;
            const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
            // When chaining is off or fails, the wire explorer orders the edges on the face
            // instead, and the corners come from CurrentVertex.
            if (!wireChainEnabled || !ChainWire(wire, vertices, loop)) {
                loop.clear();
                for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next()) {
                    if (!IsLine(e.Current()))
                        return false;
                    loop.push_back(vertices.FindIndex(e.CurrentVertex()) - 1);
                }
            }
            loops.push_back(std::move(loop));
        }
        if (!AddLoopsAsRead(mesh, normal, std::move(loops)))
            return false;
    }
    return FinishReading(mesh);
}

// Copies the plain vectors into the mesh's loop type, then checks them as a read face would be.
bool AddFaceAsRead(PolyMesh& mesh, const gp_XYZ& normal, std::vector<std::vector<int>> loops) {
    MeshLoops own;
    own.reserve(loops.size());
    for (const std::vector<int>& loop : loops)
        own.emplace_back(loop.begin(), loop.end());
    return AddLoopsAsRead(mesh, normal, std::move(own));
}

bool AddDistinctLoopsAsRead(PolyMesh& mesh, const gp_XYZ& normal, MeshLoops&& loops) {
    return AddDistinctLoops(mesh, normal, std::move(loops));
}

bool FinishReading(const PolyMesh& mesh) {
    // A closed solid needs at least four faces. A positive volume means the faces point outward.
    if (mesh.faces.size() < 4 || !ClosedAndOriented(mesh))
        return false;
    std::vector<int> all(mesh.faces.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return MeshVolume(mesh, all) > 0.0;
}

// Sums signed tetrahedra from o to each fan triangle of every loop, six times the volume
// (divergence theorem). For a closed set of faces, any o gives the same result. Holes run
// clockwise, so they subtract their part; a unit cube with outward faces gives 1.
double MeshVolume(const PolyMesh& mesh, const std::vector<int>& faces) {
    if (faces.empty())
        return 0.0;
    const gp_XYZ o = mesh.points[mesh.faces[faces.front()].loops[0][0]];
    double six = 0.0;
    for (int f : faces)
        for (const MeshLoop& loop : mesh.faces[f].loops)
            for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
                const gp_XYZ a = mesh.points[loop[0]] - o;
                const gp_XYZ b = mesh.points[loop[i]] - o;
                const gp_XYZ c = mesh.points[loop[i + 1]] - o;
                six += a.Dot(b.Crossed(c));
            }
    return six / 6.0;
}

} // namespace sgkernel
