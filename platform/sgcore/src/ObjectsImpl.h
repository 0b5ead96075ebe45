// Inner state of the layer's objects; Open CASCADE types stay behind this header.
#pragma once

#include "PlanarPolygon.h"
#include "sgCore.h"

#include <TopoDS_Shape.hxx>

#include <vector>

struct sgCContour::Impl {
    // Closed point run: each point starts one line, the last joins the first.
    std::vector<SG_POINT> points;
};

struct sgCFace::Impl {
    sgkernel::PlanarPolygon polygon;
};

struct sgC3DObject::Impl {
    TopoDS_Shape shape;
    bool triangulated = false;
    SG_ALL_TRIANGLES triangles;
};

namespace sgkernel {

// Wraps a shape in a new 3D object.
sgC3DObject* NewSolidObject(const TopoDS_Shape& shape);

} // namespace sgkernel
