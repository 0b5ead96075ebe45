/*
 * Moves plan polygons and element ID texts between in-memory values and the handles of an element
 * memo. The Make functions copy the data into new handles from in.handles, tagged with the memo
 * id. The Read functions copy handle contents back out and reject handles that are not live or
 * whose size is not a whole number of records. ReadPolygonHandles also checks that coords, pends
 * and parcs agree before it writes *out; it uses 1-based coordinates, and slot 0 belongs to no
 * contour.
 */
#include "MemoPolygon.h"

#include <cstring>

namespace hostsim {

namespace {

template <typename T>
GSHandle MakeArray(HostInternals& in, const std::vector<T>& items, int memoId, const char* what) {
    return in.handles.NewCopy(items.data(), static_cast<int64_t>(items.size() * sizeof(T)), what,
                              {}, memoId);
}

// A null handle reads as an empty array and succeeds. A negative Size marks a handle the table
// does not hold. A size of 20 bytes with 8-byte records is a partial record.
template <typename T>
bool ReadArray(const HandleTable& handles, GSHandle h, const char* what, std::vector<T>* out,
               std::string* why) {
    out->clear();
    if (h == nullptr)
        return true;
    const int64_t size = handles.Size(h);
    if (size < 0 || size % static_cast<int64_t>(sizeof(T)) != 0) {
        *why = std::string(what) + (size < 0 ? " is not a live handle" : " has a partial record");
        return false;
    }
    out->resize(static_cast<std::size_t>(size) / sizeof(T));
    if (!out->empty())
        std::memcpy(out->data(), *h, static_cast<std::size_t>(size));
    return true;
}

} // namespace

bool MakePolygonHandles(HostInternals& in, const PlanPolygon& polygon, int memoId,
                        HostElementMemo* memo) {
    // Arcs are rewritten as API_PolyArc records so the handle holds the host's layout.
    std::vector<API_PolyArc> arcs;
    arcs.reserve(polygon.arcs.size());
    for (const auto& a : polygon.arcs)
        arcs.push_back({a.begIndex, a.endIndex, a.arcAngle});
    memo->coords = MakeArray(in, polygon.coords, memoId, "memo coords");
    memo->pends = MakeArray(in, polygon.contourEnds, memoId, "memo pends");
    memo->parcs = MakeArray(in, arcs, memoId, "memo parcs");
    // False when any of the three handles came back null; any handles that were made stay set in
    // memo.
    return memo->coords != nullptr && memo->pends != nullptr && memo->parcs != nullptr;
}

bool ReadPolygonHandles(const HandleTable& handles, const HostElementMemo& memo, PlanPolygon* out,
                        std::string* why) {
    PlanPolygon p;
    std::vector<API_PolyArc> arcs;
    if (!ReadArray(handles, memo.coords, "coords", &p.coords, why) ||
        !ReadArray(handles, memo.pends, "pends", &p.contourEnds, why) ||
        !ReadArray(handles, memo.parcs, "parcs", &arcs, why))
        return false;
    // last is the highest coordinate index. A contour runs from the slot after the previous end up
    // to its own end, so contourEnds {0, 5} over six coordinates is one contour over slots 1 to 5.
    const int32_t last = static_cast<int32_t>(p.coords.size()) - 1;
    // A null or empty pends handle fails here, since it reads as an empty array.
    if (p.contourEnds.empty() || p.contourEnds[0] != 0) {
        *why = "pends must start with 0";
        return false;
    }
    for (std::size_t k = 1; k < p.contourEnds.size(); ++k) {
        const int32_t first = p.contourEnds[k - 1] + 1, end = p.contourEnds[k];
        // end >= first + 3 asks for at least four slots: three corners plus the repeated first
        // point. With {0, 5} the contour has first 1 and end 5, and coords[1] must equal
        // coords[5].
        if (end < first + 3 || end > last) {
            *why = "contour " + std::to_string(k) + " ends at " + std::to_string(end) +
                   ", outside the coordinates";
            return false;
        }
        if (p.coords[first].x != p.coords[end].x || p.coords[first].y != p.coords[end].y) {
            *why = "contour " + std::to_string(k) + " does not repeat its first point";
            return false;
        }
    }
    // At least one contour must exist, and the last one must end on the last coordinate.
    if (p.contourEnds.size() < 2 || p.contourEnds.back() != last) {
        *why = "the contours do not use every coordinate";
        return false;
    }
    for (const auto& a : arcs) {
        // Each arc must lie on the edge between two consecutive slots, begIndex and begIndex + 1,
        // within 1..last; an arc from 3 to 4 passes, and one from 3 to 5 fails.
        if (a.begIndex < 1 || a.endIndex != a.begIndex + 1 || a.endIndex > last) {
            *why = "an arc from " + std::to_string(a.begIndex) + " to " +
                   std::to_string(a.endIndex) + " lies on no edge";
            return false;
        }
        p.arcs.push_back({a.begIndex, a.endIndex, a.arcAngle});
    }
    *out = std::move(p);
    return true;
}

GSHandle MakeInfoTextHandle(HostInternals& in, const std::u16string& text, int memoId) {
    // The units and their terminator.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    GSHandle h =
        in.handles.NewUnfilled(static_cast<int64_t>(bytes), "memo elemInfoString", {}, memoId);
    if (h == nullptr)
        return nullptr;
    // c_str ends with a zero unit, so copying bytes writes the terminator as well; "AB" fills 3
    // units, 6 bytes.
    std::memcpy(*h, text.c_str(), bytes);
    return h;
}

// A null handle reads as empty text. The terminator is optional: without a zero unit, every unit
// in the handle is read.
bool ReadInfoTextHandle(const HandleTable& handles, GSHandle h, std::u16string* out,
                        std::string* why) {
    if (h == nullptr) {
        out->clear();
        return true;
    }
    const int64_t size = handles.Size(h);
    if (size < 0 || size % static_cast<int64_t>(sizeof(char16_t)) != 0) {
        *why = std::string("elemInfoString") +
               (size < 0 ? " is not a live handle" : " has a partial record");
        return false;
    }
    // Up to the first zero, read where it lies.
    const std::size_t units = static_cast<std::size_t>(size) / sizeof(char16_t);
    std::size_t n = 0;
    char16_t u = 0;
    // Each unit is copied out with memcpy so the handle's bytes need no char16_t alignment; a
    // 6-byte handle holding A, B, 0 stops with n = 2.
    while (n < units && (std::memcpy(&u, *h + n * sizeof u, sizeof u), u != 0))
        ++n;
    out->resize(n);
    std::memcpy(out->data(), *h, n * sizeof u);
    return true;
}

} // namespace hostsim
