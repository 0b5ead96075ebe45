// A memo polygon's handles read against the counts the element's record
// gives (API_Polygon): each handle's size is asked once and must hold its
// count, so a failed size query is a failed read, never a shorter polygon.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>

// Views into the handles, valid while they live unchanged.
struct CountedMemoPolygon {
    const API_Coord* coords = nullptr; // [1 .. nCoords], slot 0 unused
    const int32_t* ends = nullptr;     // [0 .. nContours]: [0] = 0, [k] = last vertex of contour k
    const PolyArcRec* arcs = nullptr;  // [0 .. nArcs - 1]
    int32_t nCoords = 0;
    int32_t nContours = 0;
    int32_t nArcs = 0;
};

// Reads the handles against counts into *out. Without contours nothing is
// asked and *out is empty; the arcs handle is asked about only when there
// are arcs (the host may give an empty one). False, *out empty, when a count
// is negative, a handle is missing, cannot be sized or holds fewer records
// than its count, or a contour end lies outside the coordinates.
bool ReadCountedMemoPolygon(GSHandle coords, GSHandle pends, GSHandle parcs,
                            const API_Polygon& counts, CountedMemoPolygon* out);
bool ReadCountedMemoPolygon(const HostElementMemo& memo, const API_Polygon& counts,
                            CountedMemoPolygon* out);
