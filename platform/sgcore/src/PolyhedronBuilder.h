// Closed solids from planar polygons that meet edge to edge.
#pragma once

#include "DeferredShape.h"
#include "PlanarPolygon.h"
#include "PolyMesh.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace sgkernel {

// Joins the polygons into closed solids with outward faces: one solid, or a
// compound of solids for separate shells. Polygons whose vertices and edges
// coincide are joined directly; others are sewn. Answers an SG_ERROR_CODE;
// SG_ER_OPEN_SHELL when some edge is not shared by exactly two faces.
// When read is given, it is filled with the mesh that MeshFromShape would read
// from out, made without reading out; it is left empty (no faces) when the
// polygons had to be sewn or MeshFromShape would not read out.
int BuildClosedSolid(const std::vector<const PlanarPolygon*>& polygons, TopoDS_Shape& out,
                     PolyMesh* read = nullptr);

// The same, with the solid made only when first asked for when the polygons
// join directly.
int BuildClosedSolid(const std::vector<const PlanarPolygon*>& polygons, DeferredShape& out,
                     PolyMesh* read = nullptr);

} // namespace sgkernel
