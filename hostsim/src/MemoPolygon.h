// Memo polygons and element ID texts as the handles of an element memo.
#pragma once

#include "Internals.h"

#include <string>

namespace hostsim {

// Fills memo->coords, pends and parcs from the polygon, tagged with the memo
// id. False when memory is out.
bool MakePolygonHandles(HostInternals& in, const PlanPolygon& polygon, int memoId,
                        HostElementMemo* memo);
// Reads the polygon handles passed in; false with the reason when a handle is
// not live or the parts do not agree (contour ends beyond the coordinates,
// a contour that does not close, an arc on no edge).
bool ReadPolygonHandles(const HandleTable& handles, const HostElementMemo& memo, PlanPolygon* out,
                        std::string* why);
// The element ID text as a zero-terminated UTF-16 handle.
GSHandle MakeInfoTextHandle(HostInternals& in, const std::u16string& text, int memoId);
bool ReadInfoTextHandle(const HandleTable& handles, GSHandle h, std::u16string* out,
                        std::string* why);

} // namespace hostsim
