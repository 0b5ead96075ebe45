// The kit's plane polygon in the host's handle form, and its conversions to
// and from Polygon2D. Handles are host memory handles, made and disposed
// through the host's handle services that the kits are bound to (KitsHost).
#pragma once

#include "GS/Array.h"
#include "Geometry/Box2DData.h"
#include "Geometry/Polygon2D.h"
#include "acapi/HostTypes.h"

#include <cstdint>

namespace Geometry {

// status bit: boundBox holds the box of the vertices and arcs.
constexpr uint32_t Polygon2DData_BoundBoxValid = 0x1;

struct Polygon2DData {
    uint32_t status;
    Box2DData boundBox;
    int32_t nVertices;
    GSHandle
        vertices; // API_Coord [nVertices + 1], slot 0 unused; each contour repeats its first vertex
    int32_t nArcs;
    GSHandle arcs; // PolyArcRec [nArcs + 1], slot 0 unused; null without arcs
    int32_t nContours;
    GSHandle contourEnds; // int32 [nContours + 1]: [0] = 0, [k] = last vertex of contour k
};

// Empty data: no handles, counts 0, status 0.
void InitPolygon2DData(Polygon2DData* data);
// Disposes the handles and leaves the data empty.
void FreePolygon2DData(Polygon2DData* data);
// The box of the data's vertices and arcs (empty box for no vertices).
void GetPolygon2DDataBoundBox(const Polygon2DData& data, Box2DData* box);

// Contour 1 becomes the outline, the others its holes: one polygon, or none
// when the data has no contour. Answers NoError, or APIERR_BADPARS (result
// unchanged) when the counts, contour ends or handle sizes disagree.
[[nodiscard]] GSErrCode ConvertPolygon2DDataToPolygon2D(GS::Array<Polygon2D>& result,
                                                        const Polygon2DData& data);

// Fills data, which holds no handles on entry (initialised or freed), with
// the polygon: outline first, then the holes; arcs only when it has some;
// box computed, status bit set. Answers NoError, or APIERR_MEMFULL with the
// data left empty.
[[nodiscard]] GSErrCode ConvertPolygon2DToPolygon2DData(Polygon2DData* data,
                                                        const Polygon2D& polygon);

} // namespace Geometry
