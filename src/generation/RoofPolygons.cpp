#include "generation/RoofPolygons.h"

#include "Geometry/CorePolygon2D.h"
#include "host/HostCalls.h"

#include <cstring>
#include <limits>

namespace {

// A new handle holding count records of T copied from source.
template <typename T> GSHandle CopyRecords(const void* source, int64_t count) {
    GSHandle h = HostNewHandle(count * static_cast<int64_t>(sizeof(T)));
    if (h != nullptr && count > 0 && source != nullptr)
        std::memcpy(*h, source, static_cast<std::size_t>(count) * sizeof(T));
    return h;
}

} // namespace

GSErrCode MemoToPolygon2DData(const HostElementMemo& memo, Geometry::Polygon2DData* data) {
    Geometry::InitPolygon2DData(data);
    const int64_t coordCount =
        HostHandleSize(memo.coords) / static_cast<int64_t>(sizeof(API_Coord));
    const int64_t endCount = HostHandleSize(memo.pends) / static_cast<int64_t>(sizeof(int32_t));
    if (coordCount < 1 || endCount < 1)
        return NoError;
    data->nVertices = static_cast<int32_t>(coordCount - 1);
    data->vertices = CopyRecords<API_Coord>(*memo.coords, coordCount);
    bool ok = data->vertices != nullptr;
    if (ok && memo.parcs != nullptr) {
        const int64_t arcCount =
            HostHandleSize(memo.parcs) / static_cast<int64_t>(sizeof(PolyArcRec));
        if (arcCount > 0) {
            data->arcs = HostNewHandle((arcCount + 1) * static_cast<int64_t>(sizeof(PolyArcRec)));
            ok = data->arcs != nullptr;
            if (ok) {
                std::memcpy(*data->arcs + sizeof(PolyArcRec), *memo.parcs,
                            static_cast<std::size_t>(arcCount) * sizeof(PolyArcRec));
                data->nArcs = static_cast<int32_t>(arcCount);
            }
        }
    }
    if (ok) {
        data->nContours = static_cast<int32_t>(endCount - 1);
        data->contourEnds = CopyRecords<int32_t>(*memo.pends, endCount);
        ok = data->contourEnds != nullptr;
    }
    if (!ok) {
        Geometry::FreePolygon2DData(data);
        return APIERR_MEMFULL;
    }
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
    if (memo->coords == nullptr)
        return APIERR_MEMFULL;
    memo->pends = CopyRecords<int32_t>(data.contourEnds ? *data.contourEnds : nullptr,
                                       static_cast<int64_t>(data.nContours) + 1);
    if (memo->pends == nullptr)
        return APIERR_MEMFULL;
    if (data.nArcs > 0 && data.arcs != nullptr) {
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
    Geometry::ConvertPolygon2DDataToPolygon2D(pieces, *data);
    Geometry::Polygon2D current = TakeLargestPolygon(pieces);
    for (std::size_t i = 0; i < skylights.GetSize(); ++i) {
        Geometry::Polygon2DData holeData;
        Geometry::InitPolygon2DData(&holeData);
        API_Guid skylight = skylights[i];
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
        if (converted != NoError || holes.IsEmpty())
            continue;
        GS::Array<Geometry::Polygon2D> rest;
        if (Geometry::CorePolygon2D::Substract(current, holes[0], rest) == NoError &&
            !rest.IsEmpty())
            current = TakeLargestPolygon(rest);
    }
    Geometry::FreePolygon2DData(data);
    if (current.IsEmpty())
        return NoError;
    return Geometry::ConvertPolygon2DToPolygon2DData(data, current);
}
