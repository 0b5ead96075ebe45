/*
 * Converts between Polygon2D and Polygon2DData, a record set kept in host-allocated handles with
 * 1-based indexing and an unused slot 0. The vertices hold each contour followed by a repeat of
 * its first point. contourEnds holds a leading 0 and then the index of each contour's closing
 * vertex, and each arc names the vertex pair it spans and its angle. Handles come from the host
 * bound through KitsHost, and the helpers give null or zero when no host or service is bound.
 * ReadContours checks the counts against the handle sizes before reading anything.
 */
#include "Geometry/Polygon2DData.h"

#include "Geometry/Arc2D.h"
#include "KitsHost.h"

#include <cstring>

namespace Geometry {

namespace {

// Returns null when no host or no NewHandle service is bound; the conversion below reports that as
// APIERR_MEMFULL.
GSHandle NewHandle(int64_t bytes) {
    const HostNamedServices* host = KitsHost();
    return host != nullptr && host->NewHandle != nullptr ? host->NewHandle(bytes) : nullptr;
}

void DisposeHandle(GSHandle handle) {
    const HostNamedServices* host = KitsHost();
    if (handle != nullptr && host != nullptr && host->DisposeHandle != nullptr)
        host->DisposeHandle(handle);
}

// A null handle or a missing service counts as size 0, so Holds rejects it for any count.
int64_t HandleSize(GSHandle handle) {
    const HostNamedServices* host = KitsHost();
    return handle != nullptr && host != nullptr && host->HandleSize != nullptr
               ? host->HandleSize(handle)
               : 0;
}

// A handle holds at least count + 1 records of T (slot 0 included).
template <typename T> bool Holds(GSHandle handle, int32_t count) {
    // Example: 5 vertices need 6 * sizeof(API_Coord) bytes; a negative count fails.
    return count >= 0 && HandleSize(handle) >=
                             (static_cast<int64_t>(count) + 1) * static_cast<int64_t>(sizeof(T));
}

template <typename T> const T* Records(GSHandle handle) {
    // Dereferences the handle to reach the block it points to; callers check Holds first.
    return reinterpret_cast<const T*>(*handle);
}

// The data's contours as they stand, or false when its fields disagree.
bool ReadContours(const Polygon2DData& data, std::vector<Contour2D>* contours) {
    if (data.nContours <= 0)
        return data.nContours == 0;
    if (!Holds<API_Coord>(data.vertices, data.nVertices) ||
        !Holds<int32_t>(data.contourEnds, data.nContours) ||
        (data.nArcs != 0 && !Holds<PolyArcRec>(data.arcs, data.nArcs)))
        return false;
    const API_Coord* coords = Records<API_Coord>(data.vertices);
    const int32_t* ends = Records<int32_t>(data.contourEnds);
    for (int32_t k = 1; k <= data.nContours; ++k) {
        // Contour k runs from just after the previous end to its own end: with ends {0, 5} the
        // contour spans 1 to 5, and since vertex 5 repeats vertex 1, four vertices are kept.
        const int32_t first = ends[k - 1] + 1;
        int32_t last = ends[k];
        // Checks that the ends stay in order and inside the vertex records before anything is
        // copied.
        if (ends[k - 1] < 0 || last < first || last > data.nVertices)
            return false;
        // The closing vertex repeats the first.
        if (last > first && coords[last].x == coords[first].x && coords[last].y == coords[first].y)
            --last;
        Contour2D contour;
        contour.vertices.assign(coords + first, coords + last + 1);
        for (int32_t a = 1; a <= data.nArcs; ++a) {
            const PolyArcRec& arc = Records<PolyArcRec>(data.arcs)[a];
            // Only an arc over one edge of this contour bends it.
            if (arc.begIndex < first || arc.begIndex > last || arc.endIndex != arc.begIndex + 1)
                continue;
            // arcAngles is sized only when a matching arc is found, so a contour without arcs
            // keeps it empty.
            contour.arcAngles.resize(contour.vertices.size(), 0.0);
            contour.arcAngles[arc.begIndex - first] = arc.arcAngle;
        }
        contours->push_back(std::move(contour));
    }
    return true;
}

// The box of vertices 1 .. nVertices and arcs 1 .. nArcs (slot 0 unused).
void BoxOfRecords(const API_Coord* coords, int32_t nVertices, const PolyArcRec* arcs, int32_t nArcs,
                  Box2DData* box) {
    *box = EmptyBox();
    // An arc counts only when both of its indices point at a vertex record.
    for (int32_t i = 1; i <= nVertices; ++i)
        ExtendBox(box, coords[i]);
    for (int32_t a = 1; a <= nArcs; ++a) {
        const PolyArcRec& arc = arcs[a];
        if (arc.begIndex >= 1 && arc.endIndex >= 1 && arc.begIndex <= nVertices &&
            arc.endIndex <= nVertices)
            ArcExtendBox(coords[arc.begIndex], coords[arc.endIndex], arc.arcAngle, box);
    }
}

} // namespace

void InitPolygon2DData(Polygon2DData* data) {
    // Zeroes every handle, count and status bit, then sets the box to the empty box.
    std::memset(data, 0, sizeof(*data));
    data->boundBox = EmptyBox();
}

void FreePolygon2DData(Polygon2DData* data) {
    DisposeHandle(data->vertices);
    DisposeHandle(data->arcs);
    DisposeHandle(data->contourEnds);
    // Resetting after disposal leaves null handles, so a second call disposes nothing.
    InitPolygon2DData(data);
}

void GetPolygon2DDataBoundBox(const Polygon2DData& data, Box2DData* box) {
    *box = EmptyBox();
    if (!Holds<API_Coord>(data.vertices, data.nVertices))
        return;
    // Arc records are used only if their handle is large enough; otherwise the box covers the
    // vertices alone.
    const bool withArcs = data.nArcs > 0 && Holds<PolyArcRec>(data.arcs, data.nArcs);
    BoxOfRecords(Records<API_Coord>(data.vertices), data.nVertices,
                 withArcs ? Records<PolyArcRec>(data.arcs) : nullptr, withArcs ? data.nArcs : 0,
                 box);
}

GSErrCode ConvertPolygon2DDataToPolygon2D(GS::Array<Polygon2D>& result, const Polygon2DData& data) {
    std::vector<Contour2D> contours;
    if (!ReadContours(data, &contours))
        return APIERR_BADPARS;
    if (contours.empty())
        return NoError;
    Polygon2D polygon;
    // The first contour becomes the outline and all later ones its holes, giving one polygon;
    // empty data pushes nothing.
    polygon.outline = std::move(contours[0]);
    polygon.holes.assign(std::make_move_iterator(contours.begin() + 1),
                         std::make_move_iterator(contours.end()));
    result.Push(std::move(polygon));
    return NoError;
}

GSErrCode ConvertPolygon2DToPolygon2DData(Polygon2DData* data, const Polygon2D& polygon) {
    // Every field is cleared first, so handles already in *data are not disposed here.
    InitPolygon2DData(data);
    std::vector<const Contour2D*> contours;
    if (!polygon.IsEmpty()) {
        contours.push_back(&polygon.outline);
        for (const Contour2D& hole : polygon.holes)
            if (!hole.vertices.empty())
                contours.push_back(&hole);
    }
    // Slot 0 of each array is a placeholder so that records start at index 1.
    std::vector<API_Coord> coords(1, API_Coord{0.0, 0.0});
    std::vector<int32_t> ends(1, 0);
    std::vector<PolyArcRec> arcs(1, PolyArcRec{0, 0, 0.0});
    for (const Contour2D* contour : contours) {
        const int32_t first = static_cast<int32_t>(coords.size());
        for (std::size_t i = 0; i < contour->vertices.size(); ++i) {
            const int32_t index = static_cast<int32_t>(coords.size());
            coords.push_back(contour->vertices[i]);
            // An arc on a contour's last vertex ends at index + 1, which is the closing copy
            // pushed after this loop.
            if (contour->ArcAngle(i) != 0.0)
                arcs.push_back({index, index + 1, contour->ArcAngle(i)});
        }
        // For a square with no arcs this gives vertex records 1 to 5, with 5 repeating 1, ends {0,
        // 5}, and no arc records.
        coords.push_back(coords[first]);
        ends.push_back(static_cast<int32_t>(coords.size()) - 1);
    }

    const auto bytes = [](const auto& records) {
        return static_cast<int64_t>(records.size() * sizeof(records[0]));
    };
    data->vertices = NewHandle(bytes(coords));
    data->contourEnds = NewHandle(bytes(ends));
    // The arc handle stays null when there are no arcs; the vertex and end handles are always
    // made, holding only slot 0 for an empty polygon.
    if (arcs.size() > 1)
        data->arcs = NewHandle(bytes(arcs));
    if (data->vertices == nullptr || data->contourEnds == nullptr ||
        (arcs.size() > 1 && data->arcs == nullptr)) {
        // A failed allocation frees whatever was made and leaves *data in its initial state.
        FreePolygon2DData(data);
        return APIERR_MEMFULL;
    }
    std::memcpy(*data->vertices, coords.data(), bytes(coords));
    std::memcpy(*data->contourEnds, ends.data(), bytes(ends));
    if (data->arcs != nullptr)
        std::memcpy(*data->arcs, arcs.data(), bytes(arcs));
    // The counts leave out slot 0.
    data->nVertices = static_cast<int32_t>(coords.size()) - 1;
    data->nContours = static_cast<int32_t>(ends.size()) - 1;
    data->nArcs = static_cast<int32_t>(arcs.size()) - 1;
    // The box of the records just written, without asking the handles again.
    BoxOfRecords(coords.data(), data->nVertices, arcs.data(), data->nArcs, &data->boundBox);
    // InitPolygon2DData zeroed status, so this is the only bit set.
    data->status |= Polygon2DData_BoundBoxValid;
    return NoError;
}

} // namespace Geometry
