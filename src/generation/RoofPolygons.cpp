/*
 * Converts roof-plane outlines between the host memo's counted polygon and the Geometry kit's
 * Polygon2DData, and cuts skylight holes out of a plane. MemoToPolygon2DData reads the memo
 * through ReadCountedMemoPolygon and copies coordinates, arcs and contour ends into new handles,
 * and Polygon2DDataToMemo copies them back. SubtractSkylightHoles turns the data into polygons,
 * keeps the largest, subtracts each skylight's hole from the host in turn, and rebuilds the data
 * from what remains. Coordinates and contour ends carry their slot 0 in both forms, while arcs
 * start at slot 1 in the kit and at 0 in the memo.
 */
#include "generation/RoofPolygons.h"

#include "Geometry/CorePolygon2D.h"
#include "generation/CountedMemoPolygon.h"
#include "host/HostCalls.h"

#include <cstring>
#include <limits>

namespace {

// A new handle holding count records of T copied from source.
template <typename T> GSHandle CopyRecords(const void* source, int64_t count) {
    GSHandle h = HostNewHandle(count * static_cast<int64_t>(sizeof(T)));
    // When count is zero or source is null, the handle is still made but nothing is copied into
    // it.
    if (h != nullptr && count > 0 && source != nullptr)
        std::memcpy(*h, source, static_cast<std::size_t>(count) * sizeof(T));
    return h;
}

} // namespace

GSErrCode MemoToPolygon2DData(const HostElementMemo& memo, const API_Polygon& counts,
                              Geometry::Polygon2DData* data) {
    Geometry::InitPolygon2DData(data);
    CountedMemoPolygon read;
    if (!ReadCountedMemoPolygon(memo, counts, &read))
        return APIERR_BADPARS;
    // A polygon with no contours is not an error: the data stays initialised and empty.
    if (read.nContours == 0)
        return NoError;
    data->nVertices = read.nCoords;
    // Coordinates are numbered from 1, so nCoords + 1 records are copied, slot 0 included; 5
    // vertices copy 6 records.
    data->vertices = CopyRecords<API_Coord>(read.coords, int64_t(read.nCoords) + 1);
    bool ok = data->vertices != nullptr;
    if (ok && read.nArcs > 0) {
        // The kit numbers arcs from 1.
        data->arcs = HostNewHandle((int64_t(read.nArcs) + 1) * int64_t(sizeof(PolyArcRec)));
        ok = data->arcs != nullptr;
        if (ok) {
            // The memo's arcs start at slot 0, so they are copied into slot 1 onward and the kit's
            // slot 0 is left as allocated.
            std::memcpy(*data->arcs + sizeof(PolyArcRec), read.arcs,
                        static_cast<std::size_t>(read.nArcs) * sizeof(PolyArcRec));
            data->nArcs = read.nArcs;
        }
    }
    if (ok) {
        data->nContours = read.nContours;
        data->contourEnds = CopyRecords<int32_t>(read.ends, int64_t(read.nContours) + 1);
        ok = data->contourEnds != nullptr;
    }
    // On any failed allocation, everything made so far is freed, so the data is empty on failure.
    if (!ok) {
        Geometry::FreePolygon2DData(data);
        return APIERR_MEMFULL;
    }
    // The bounding box is computed and flagged valid here so that the kit's users can rely on it.
    Geometry::GetPolygon2DDataBoundBox(*data, &data->boundBox);
    data->status |= Geometry::Polygon2DData_BoundBoxValid;
    return NoError;
}

GSErrCode Polygon2DDataToMemo(const Geometry::Polygon2DData& data, API_Polygon* poly,
                              HostElementMemo* memo) {
    poly->nCoords = data.nVertices;
    poly->nSubPolys = data.nContours;
    poly->nArcs = data.nArcs;
    memo->coords = CopyRecords<API_Coord>(data.vertices ? *data.vertices : nullptr,
                                          static_cast<int64_t>(data.nVertices) + 1);
    // Each early return leaves the handles already made in the memo.
    if (memo->coords == nullptr)
        return APIERR_MEMFULL;
    memo->pends = CopyRecords<int32_t>(data.contourEnds ? *data.contourEnds : nullptr,
                                       static_cast<int64_t>(data.nContours) + 1);
    if (memo->pends == nullptr)
        return APIERR_MEMFULL;
    if (data.nArcs > 0 && data.arcs != nullptr) {
        // This skips the kit's unused slot 0 so that the memo gets exactly nArcs records from slot
        // 0.
        memo->parcs = CopyRecords<PolyArcRec>(*data.arcs + sizeof(PolyArcRec), data.nArcs);
        if (memo->parcs == nullptr)
            return APIERR_MEMFULL;
    }
    return NoError;
}

Geometry::Polygon2D TakeLargestPolygon(GS::Array<Geometry::Polygon2D>& polygons) {
    if (polygons.IsEmpty())
        return Geometry::Polygon2D();
    std::size_t best = 0;
    // Starting at the lowest double means the first polygon is always taken, even with zero or
    // negative area, and the strict comparison keeps the first of equal areas: areas 4, 9, 9 give
    // index 1.
    double bestArea = -std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < polygons.GetSize(); ++i) {
        const double area = polygons[i].CalcArea();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    Geometry::Polygon2D taken = polygons[best];
    polygons.Delete(best);
    return taken;
}

GSErrCode SubtractSkylightHoles(Geometry::Polygon2DData* data,
                                const GS::Array<API_Guid>& skylights) {
    GS::Array<Geometry::Polygon2D> pieces;
    const GSErrCode read = Geometry::ConvertPolygon2DDataToPolygon2D(pieces, *data);
    if (read != NoError) {
        Geometry::FreePolygon2DData(data);
        return read;
    }
    // Only the largest piece goes on, so smaller pieces of a split plane are dropped.
    Geometry::Polygon2D current = TakeLargestPolygon(pieces);
    for (std::size_t i = 0; i < skylights.GetSize(); ++i) {
        Geometry::Polygon2DData holeData;
        Geometry::InitPolygon2DData(&holeData);
        API_Guid skylight = skylights[i];
        // The skylight is copied to a local because the call takes a pointer, and 'GSHP' fills
        // holeData with that skylight's hole.
        const GSErrCode hole = HostGoodies(FourCC("GSHP"), &skylight, &holeData);
        if (hole != NoError) {
            // A plane without its skylight's hole would be reinforced across it.
            Geometry::FreePolygon2DData(&holeData);
            Geometry::FreePolygon2DData(data);
            return hole;
        }
        GS::Array<Geometry::Polygon2D> holes;
        const GSErrCode converted = Geometry::ConvertPolygon2DDataToPolygon2D(holes, holeData);
        Geometry::FreePolygon2DData(&holeData);
        if (converted != NoError) {
            Geometry::FreePolygon2DData(data);
            return converted;
        }
        // A skylight that gives no hole polygon is skipped.
        if (holes.IsEmpty())
            continue;
        GS::Array<Geometry::Polygon2D> rest;
        // Only the first hole polygon is cut. A failed subtraction, or one that leaves nothing,
        // keeps current unchanged.
        if (Geometry::CorePolygon2D::Substract(current, holes[0], rest) == NoError &&
            !rest.IsEmpty())
            current = TakeLargestPolygon(rest);
    }
    Geometry::FreePolygon2DData(data);
    // When nothing is left, the old data has already been freed and NoError is returned without
    // rebuilding it.
    if (current.IsEmpty())
        return NoError;
    return Geometry::ConvertPolygon2DToPolygon2DData(data, current);
}
