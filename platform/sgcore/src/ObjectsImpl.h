// Inner state of the layer's objects; Open CASCADE types stay behind this header.
#pragma once

#include "DeferredShape.h"
#include "PlanarPolygon.h"
#include "PolyMesh.h"
#include "sgCore.h"

#include <TopoDS_Shape.hxx>

#include <memory>
#include <vector>

struct sgCContour::Impl {
    // Closed point run: each point starts one line, the last joins the first.
    std::vector<SG_POINT> points;
};

struct sgCFace::Impl {
    sgkernel::PlanarPolygon polygon;
};

struct sgC3DObject::Impl {
    sgkernel::DeferredShape shape;
    // What MeshFromShape reads from shape, when known from its making.
    std::shared_ptr<const sgkernel::PolyMesh> mesh;
    bool triangulated = false;
    SG_ALL_TRIANGLES triangles;
};

namespace sgkernel {

// Wraps a shape in a new 3D object, with the mesh read from it when known.
sgC3DObject* NewSolidObject(const DeferredShape& shape,
                            std::shared_ptr<const PolyMesh> mesh = nullptr);

// The mesh of a solid just built (empty when unknown), to keep with it.
std::shared_ptr<const PolyMesh> KeptMesh(PolyMesh&& read);

// The object of a solid just built with code and the mesh read from it; null
// with the kernel's error set when the building failed.
sgC3DObject* BuiltSolidObject(int code, const DeferredShape& solid, PolyMesh&& read);

} // namespace sgkernel
