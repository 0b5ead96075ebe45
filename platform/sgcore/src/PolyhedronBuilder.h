// Closed solids from planar polygons that meet edge to edge.
#pragma once

#include "DeferredShape.h"
#include "PlanarPolygon.h"
#include "PolyMesh.h"

#include <TopoDS_Shape.hxx>
#include <gp_Vec.hxx>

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

// The solid BuildClosedSolid makes of base, top (base moved by shift) and a
// side a, b, b + shift, a + shift for each edge a b of base, in that order,
// made without polygons for the sides. False, when it cannot tell that the
// answer is the same: the caller then makes the sides and asks
// BuildClosedSolid. True with code SG_ER_SUCCESS or SG_ER_OPEN_SHELL.
bool BuildClosedPrism(const PlanarPolygon& base, const PlanarPolygon& top, const gp_Vec& shift,
                      DeferredShape& out, PolyMesh* read, int& code);

} // namespace sgkernel
