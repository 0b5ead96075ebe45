// Indexed planar polyhedron: the working form of the planar Boolean fast path.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_XYZ.hxx>

#include <boost/container/small_vector.hpp>

#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace sgkernel {

// The point indexes of one loop of a face. Loops of up to kLoopInline points
// (most faces of a clipped solid) and faces of one loop live inside the
// face, so that making, copying and dropping such faces allocates nothing.
constexpr std::size_t kLoopInline = 8;
using MeshLoop = boost::container::small_vector<int, kLoopInline>;
using MeshLoops = boost::container::small_vector<MeshLoop, 1>;

struct MeshFace {
    // loops[0] the outline, counter-clockwise about the outward normal; the
    // others holes, clockwise. Indexes into PolyMesh::points.
    MeshLoops loops;
    gp_XYZ normal; // unit, outward
    // The face or cutting plane this face was cut from; -1 when unknown.
    int origin = -1;
};

struct PolyMesh {
    std::vector<gp_XYZ> points;
    std::vector<MeshFace> faces;
};

// Twice the area of a loop about normal (positive when counter-clockwise).
double LoopArea(const std::vector<gp_XYZ>& points, const MeshLoop& loop, const gp_XYZ& normal);

// Two axes of the plane through the origin with the given unit normal; u, v,
// normal are right-handed.
struct Plane2D {
    gp_XYZ u, v;
    explicit Plane2D(const gp_XYZ& normal);
};

// Sorts loops of one plane into faces: each counter-clockwise loop an outline,
// each clockwise loop a hole of the smallest outline around it. False when a
// loop has no area or a hole has no outline. The loops are taken; the
// caller's array keeps its room.
bool GroupLoops(const std::vector<gp_XYZ>& points, std::vector<MeshLoop>&& loops,
                const gp_XYZ& normal, std::vector<MeshFace>& out);

// Follows next from each start not yet taken into closed loops. False when a
// run stops short or closes on a point other than its start.
bool ChainLoops(const std::unordered_map<int, int>& next, const std::vector<int>& starts,
                std::vector<MeshLoop>& out);
bool ChainLoops(const std::pmr::unordered_map<int, int>& next, const std::vector<int>& starts,
                std::vector<MeshLoop>& out);

// Drops the points no face uses, keeping the others in their order, and
// renumbers the faces; kept gets the earlier number of each point kept
// (ascending).
void CompactMesh(PolyMesh& mesh, std::vector<int>& kept);

// Every edge run once in each direction.
bool ClosedAndOriented(const PolyMesh& mesh);

// Reads a shape bounded by planar faces with straight edges. False for any
// other shape, and unless every edge joins exactly two faces in opposite
// directions and the enclosed volume is positive.
bool MeshFromShape(const TopoDS_Shape& shape, PolyMesh& mesh);

// The steps of MeshFromShape after the shape is read: AddFaceAsRead appends
// a face with its normal and its loops in wire order (indexes into
// mesh.points), the outline put first and every loop oriented; FinishReading
// checks the whole. False where MeshFromShape would answer false.
bool AddFaceAsRead(PolyMesh& mesh, const gp_XYZ& normal, std::vector<std::vector<int>> loops);
// AddFaceAsRead for loops in the mesh's form whose every loop holds three or
// more distinct indexes into mesh.points.
bool AddDistinctLoopsAsRead(PolyMesh& mesh, const gp_XYZ& normal, MeshLoops&& loops);
bool FinishReading(const PolyMesh& mesh);

// Whether MeshFromShape chains a wire's edges itself (default true) instead of
// running the kernel's wire explorer; both give the same corners in the same
// order. For tests that compare both.
void SetWireChainEnabled(bool enabled);

// Enclosed volume of the faces (six times the sum of the cones from origin).
double MeshVolume(const PolyMesh& mesh, const std::vector<int>& faces);

} // namespace sgkernel
