// Triangle record of a solid: every face meshed on its own boundary nodes.
// Planar faces with straight edges are clipped directly; any other shape goes
// through the general mesher.
#include "KernelState.h"
#include "MesherChoice.h"
#include "ObjectsImpl.h"
#include "PlanarTriangulation.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

using sgkernel::Fail;
using sgkernel::Guarded;

namespace {

// The switch is shared by every solid in the process.
bool planarEnabled = true;

SG_POINT ToPoint(const gp_XYZ& p) {
    return {p.X(), p.Y(), p.Z()};
}

IMeshTools_Parameters CoarseParameters() {
    // The solids are bounded by planes and straight edges: a deflection far
    // beyond any body size keeps every face to its boundary nodes.
    IMeshTools_Parameters params;
    params.Deflection = 1e6;
    params.Angle = 0.5;
    params.Relative = Standard_False;
    params.InParallel = Standard_False;
    params.ControlSurfaceDeflection = Standard_False;
    // With no interior vertices, each face is meshed on its boundary nodes only.
    params.InternalVerticesMode = Standard_False;
    params.MinSize = sgkernel::kShapeTolerance;
    return params;
}

} // namespace

namespace sgkernel {

void SetPlanarTriangulationEnabled(bool enabled) {
    planarEnabled = enabled;
}

bool PlanarTriangulationEnabled() {
    return planarEnabled;
}

} // namespace sgkernel

// mode and flags are ignored.
bool sgC3DObject::Triangulate(int /*mode*/, int /*flags*/) {
    return Guarded<bool>(false, [&]() -> bool {
        if (!impl || impl->shape.IsNull())
            return Fail<bool>(SG_ER_BAD_ARGUMENT, false);
        // The direct path uses the solid's stored mesh when it has one, and otherwise its shape.
        // If clipping fails, the code falls through to the general mesher.
        if (planarEnabled) {
            SG_ALL_TRIANGLES record;
            const bool clipped = impl->mesh ? sgkernel::TriangulateMeshFaces(*impl->mesh, record)
                                            : sgkernel::TriangulatePlanar(impl->shape, record);
            if (clipped) {
                impl->triangles = std::move(record);
                impl->triangulated = true;
                return true;
            }
        }
        // The mesher stores a triangulation on each face of the shape, which is read back below.
        BRepMesh_IncrementalMesh mesher(impl->shape, CoarseParameters());
        if (!mesher.IsDone())
            return Fail<bool>(SG_ER_KERNEL_FAILURE, false);

        SG_ALL_TRIANGLES record;
        for (TopExp_Explorer it(impl->shape, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            TopLoc_Location location;
            // Nodes are stored in the face's local frame, and location carries them into place.
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
            if (mesh.IsNull())
                return Fail<bool>(SG_ER_KERNEL_FAILURE, false);
            const gp_Trsf trsf = location.Transformation();
            // Swapping n2 and n3 on a reversed face flips the winding so that its triangles face
            // the way the face does.
            const bool reversed = face.Orientation() == TopAbs_REVERSED;

            gp_Dir faceNormal;
            bool planar = false;
            TopLoc_Location surfaceLocation;
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, surfaceLocation);
            // A plane gives one exact normal, moved by the surface's own location and flipped for
            // a reversed face. Other surfaces take each triangle's normal from a cross product,
            // which is left at zero length when the triangle is degenerate.
            if (const auto plane = Handle(Geom_Plane)::DownCast(surface)) {
                faceNormal =
                    plane->Axis().Direction().Transformed(surfaceLocation.Transformation());
                if (reversed)
                    faceNormal.Reverse();
                planar = true;
            }

            for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
                Standard_Integer n1, n2, n3;
                mesh->Triangle(t).Get(n1, n2, n3);
                if (reversed)
                    std::swap(n2, n3);
                const gp_XYZ p1 = mesh->Node(n1).Transformed(trsf).XYZ();
                const gp_XYZ p2 = mesh->Node(n2).Transformed(trsf).XYZ();
                const gp_XYZ p3 = mesh->Node(n3).Transformed(trsf).XYZ();
                gp_XYZ normal = planar ? faceNormal.XYZ() : (p2 - p1).Crossed(p3 - p1);
                if (!planar && normal.Modulus() > 0.0)
                    normal.Normalize();
                record.allVertex.push_back(ToPoint(p1));
                record.allVertex.push_back(ToPoint(p2));
                record.allVertex.push_back(ToPoint(p3));
                // All three vertices share one normal, so the record is flat shaded.
                for (int k = 0; k < 3; ++k)
                    record.allNormals.push_back(ToPoint(normal));
                ++record.nTr;
            }
        }
        // The stored triangles are replaced only after every face has succeeded; an earlier
        // failure leaves the previous record in place.
        impl->triangles = std::move(record);
        impl->triangulated = true;
        return true;
    });
}
