#include "PlanarTriangulation.h"

#include "EarClipping.h"

#include <cmath>
#include <cstddef>

namespace sgkernel {
namespace {

// Largest relative difference between the area of a face and the sum of its
// triangles' areas.
constexpr double kAreaAgreement = 1e-9;

// Plane coordinates of a point: two of its coordinates, chosen so that the
// dropped axis is the normal's largest component and the face keeps its
// running direction. The coordinates are taken unchanged.
class Projection {
  public:
    explicit Projection(const gp_XYZ& normal) {
        const double ax = std::abs(normal.X()), ay = std::abs(normal.Y()),
                     az = std::abs(normal.Z());
        if (az >= ax && az >= ay)
            axes_ = normal.Z() > 0 ? Axes{0, 1} : Axes{1, 0};
        else if (ax >= ay)
            axes_ = normal.X() > 0 ? Axes{1, 2} : Axes{2, 1};
        else
            axes_ = normal.Y() > 0 ? Axes{2, 0} : Axes{0, 2};
    }
    Point2 operator()(const gp_XYZ& p) const {
        return {p.Coord(axes_.u + 1), p.Coord(axes_.v + 1)};
    }

  private:
    struct Axes {
        int u, v;
    };
    Axes axes_{0, 1};
};

double TwiceArea(const Point2* ring, std::size_t size) {
    double sum = 0.0;
    for (std::size_t i = 0, j = size - 1; i < size; j = i++)
        sum += ring[j].u * ring[i].v - ring[i].u * ring[j].v;
    return sum;
}

SG_POINT ToPoint(const gp_XYZ& p) {
    return {p.X(), p.Y(), p.Z()};
}

// The working arrays of one face, kept from face to face.
struct FaceScratch {
    Rings2 rings;
    std::vector<int> corners;
    std::vector<Triangle2> triangles;
    std::vector<Point2> flat;
};

// Appends the triangles of one face; false when the clipping fails or its
// triangles do not cover the face exactly once.
bool AddFace(const PolyMesh& mesh, const MeshFace& face, FaceScratch& scratch,
             SG_ALL_TRIANGLES& record) {
    const Projection project(face.normal);
    Rings2& rings = scratch.rings;
    std::vector<int>& corners = scratch.corners;
    rings.resize(face.loops.size());
    corners.clear();
    double faceArea = 0.0;
    for (std::size_t r = 0; r < face.loops.size(); ++r) {
        const MeshLoop& loop = face.loops[r];
        std::vector<Point2>& ring = rings[r];
        ring.clear();
        for (int index : loop) {
            ring.push_back(project(mesh.points[static_cast<std::size_t>(index)]));
            corners.push_back(index);
        }
        faceArea += TwiceArea(ring.data(), ring.size());
    }
    std::vector<Triangle2>& triangles = scratch.triangles;
    if (!(faceArea > 0.0) || !ClipEars(rings, triangles))
        return false;
    if (triangles.size() != corners.size() + 2 * (rings.size() - 1) - 2)
        return false;

    std::vector<Point2>& flat = scratch.flat;
    flat.clear();
    for (const auto& ring : rings)
        flat.insert(flat.end(), ring.begin(), ring.end());
    double covered = 0.0;
    for (const Triangle2& t : triangles) {
        const Point2 corner[3] = {flat[t[0]], flat[t[1]], flat[t[2]]};
        covered += TwiceArea(corner, 3);
    }
    if (!(std::abs(covered - faceArea) <= kAreaAgreement * faceArea))
        return false;

    const SG_POINT normal = ToPoint(face.normal);
    for (const Triangle2& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            const int corner = corners[static_cast<std::size_t>(t[k])];
            record.allVertex.push_back(ToPoint(mesh.points[static_cast<std::size_t>(corner)]));
            record.allNormals.push_back(normal);
        }
        ++record.nTr;
    }
    return true;
}

// The corners of the triangles of a face that clips cleanly.
std::size_t TriangleCorners(const MeshFace& face) {
    std::size_t points = 0;
    for (const MeshLoop& loop : face.loops)
        points += loop.size();
    const std::size_t count = points + 2 * face.loops.size();
    return count < 4 ? 0 : 3 * (count - 4);
}

} // namespace

bool TriangulateMeshFaces(const PolyMesh& mesh, SG_ALL_TRIANGLES& record) {
    record = SG_ALL_TRIANGLES{};
    std::size_t corners = 0;
    for (const MeshFace& face : mesh.faces)
        corners += TriangleCorners(face);
    record.allVertex.reserve(corners);
    record.allNormals.reserve(corners);
    FaceScratch scratch;
    for (const MeshFace& face : mesh.faces)
        if (!AddFace(mesh, face, scratch, record))
            return false;
    return true;
}

bool TriangulatePlanar(const TopoDS_Shape& shape, SG_ALL_TRIANGLES& record) {
    PolyMesh mesh;
    return MeshFromShape(shape, mesh) && TriangulateMeshFaces(mesh, record);
}

} // namespace sgkernel
