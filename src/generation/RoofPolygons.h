// Roof-plane outlines between the host memo's polygon and the Geometry kit:
// the two conversions, the largest of several pieces, and the skylights'
// holes cut out of a plane.
#pragma once

#include "GS/Array.h"
#include "Geometry/Polygon2D.h"
#include "Geometry/Polygon2DData.h"
#include "acapi/HostTypes.h"

// The memo's polygon (coords from 1, contour ends, arcs from 0) of the
// element record's counts into data, which is initialised first. Answers
// NoError, APIERR_BADPARS when the handles cannot be read against the
// counts, or APIERR_MEMFULL; the data is empty on failure.
GSErrCode MemoToPolygon2DData(const HostElementMemo& memo, const API_Polygon& counts,
                              Geometry::Polygon2DData* data);

// The data into new memo handles (coords, pends, and parcs when the data has
// arcs), the counts into poly. Answers NoError, or APIERR_MEMFULL: the
// handles made so far stay in the memo and go with it.
GSErrCode Polygon2DDataToMemo(const Geometry::Polygon2DData& data, API_Polygon* poly,
                              HostElementMemo* memo);

// The polygon of greatest area (the first of equal ones), taken out of the
// array; an empty polygon when the array is empty.
Geometry::Polygon2D TakeLargestPolygon(GS::Array<Geometry::Polygon2D>& polygons);

// The data's largest polygon less each skylight's hole in turn ('GSHP'); a
// cut that splits it keeps the largest piece, a cut that takes it all
// changes nothing. The data is rebuilt from the result. Answers NoError,
// the host's code when it cannot give a hole, the kit's code when the data
// or a hole cannot be read, or APIERR_MEMFULL; the data is freed on failure.
GSErrCode SubtractSkylightHoles(Geometry::Polygon2DData* data,
                                const GS::Array<API_Guid>& skylights);
