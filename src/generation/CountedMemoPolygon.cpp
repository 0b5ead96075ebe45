/*
 * Checks a memo polygon's three handles against the record's counts before handing them out as
 * typed views: Holds sizes a handle against a record count, Records casts it, and the contour ends
 * are checked to rise and stay within the coordinates.
 */
#include "generation/CountedMemoPolygon.h"

#include "host/HostCalls.h"

namespace {

// The handle holds at least `records` records of T (nothing asked for none).
template <typename T> bool Holds(GSHandle handle, int64_t records) {
    if (records <= 0)
        return true;
    return handle != nullptr && HostHandleSize(handle) >= records * static_cast<int64_t>(sizeof(T));
}

template <typename T> const T* Records(GSHandle handle) {
    return reinterpret_cast<const T*>(*handle);
}

} // namespace

bool ReadCountedMemoPolygon(GSHandle coords, GSHandle pends, GSHandle parcs,
                            const API_Polygon& counts, CountedMemoPolygon* out) {
    *out = CountedMemoPolygon();
    // Every early return leaves *out as the empty value set just above.
    if (counts.nCoords < 0 || counts.nSubPolys < 0 || counts.nArcs < 0)
        return false;
    if (counts.nSubPolys == 0)
        return true;
    // Coordinates are 1-based and ends holds nContours + 1 entries, so both need one record more
    // than their count; with zero arcs Holds answers true without looking at that handle.
    if (!Holds<API_Coord>(coords, int64_t(counts.nCoords) + 1) ||
        !Holds<int32_t>(pends, int64_t(counts.nSubPolys) + 1) ||
        !Holds<PolyArcRec>(parcs, counts.nArcs))
        return false;
    const int32_t* ends = Records<int32_t>(pends);
    // Example: nCoords 8 with two contours, ends {0, 5, 8} passes; {0, 6, 5} falls and fails.
    for (int32_t k = 0; k <= counts.nSubPolys; ++k)
        if (ends[k] < (k == 0 ? 0 : ends[k - 1]) || ends[k] > counts.nCoords)
            return false;
    out->coords = Records<API_Coord>(coords);
    out->ends = ends;
    // With no arcs the view stays null even if the handle exists.
    out->arcs = counts.nArcs > 0 ? Records<PolyArcRec>(parcs) : nullptr;
    out->nCoords = counts.nCoords;
    out->nContours = counts.nSubPolys;
    out->nArcs = counts.nArcs;
    return true;
}

bool ReadCountedMemoPolygon(const HostElementMemo& memo, const API_Polygon& counts,
                            CountedMemoPolygon* out) {
    return ReadCountedMemoPolygon(memo.coords, memo.pends, memo.parcs, counts, out);
}
