/*
 * Places a reinforcement object on one side of a wall, and recomputes an existing one after the
 * wall changes. Both paths read the wall request inside a GeometryJob and build the WallLayer from
 * it. They then ask the geometry library for the layer's outline between a start depth and an end
 * depth, write the layer's numbers into the object's parameters, and set the object's position,
 * angle and level. Placement decides the side by comparing the picked segment's direction with the
 * wall's; recomputing takes it from the stored et_bSameDirection through the wall's current side
 * points. The time spent on geometry requests is added up through AddGeometryRequestNanos.
 */
#include "generation/WallPlacement.h"

#include "QUOLIX.h"
#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/GeometryTime.h"
#include "generation/WallLayer.h"
#include "generation/WallPolygonRequest.h"
#include "generation/WallSides.h"
#include "host/GeometryJob.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The geometry library cuts a band from the layer's depth (the start depth,
// where the outline is read) to the end depth; the end depth only sets how
// far the band reaches past the layer.
// Same direction: the band reaches 0.5 past the layer.
constexpr double SameDirectionBand = 0.5;
// Other direction on creation: end depth 2 x depth + 0.8, the band reaching
// depth + 0.8 past the layer.
constexpr double OtherDirectionBandOnCreation = 0.8;
// Other direction on update: end depth 2 x depth + 0.2, the band reaching
// depth + 0.2 past the layer.
constexpr double OtherDirectionBandOnUpdate = 0.2;

double EndDepth(const WallLayer& layer, double otherDirectionBand) {
    return layer.sameDirection ? layer.depth + SameDirectionBand
                               : 2 * layer.depth + otherDirectionBand;
}

bool IsNaNPoint(const API_Coord& p) {
    return std::isnan(p.x) || std::isnan(p.y);
}

// The wall's request, fetched inside a library job (no request is sent in
// it); false when the wall cannot be described.
bool ReadRequestInJob(const API_Guid& wall, WallRequest* request) {
    GeometryJob job;
    return ReadWallRequest(wall, request);
}

// The layer's outline from the geometry library; empty when it gives none.
PolygonWithHoles RequestOutline(const std::string& request, const WallLayer& layer,
                                const API_WallType& wall) {
    // The timing covers both starting the job and the outline request.
    const auto start = std::chrono::steady_clock::now();
    PolygonWithHoles outline;
    int32_t job = 0;
    // A fresh job is begun for each request, and its id is passed to RequestWallPolygon.
    QUOLIX_BeginJob(&job);
    RequestWallPolygon(request, layer.sameDirection, outline, job, wall.angle, wall.begC, wall.endC,
                       wall.flipped);
    AddGeometryRequestNanos(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
    return outline;
}

double IronAngleY(bool same, const API_WallType& wall, double slant) {
    // Slant 1.2 gives 1.2 when exactly one of same and flipped is set, and π - 1.2 ≈ 1.94
    // otherwise; a right angle gives π/2 either way.
    return same != wall.flipped ? slant : Pi - slant;
}

// False when a parameter cannot be written.
bool WriteWallParameters(HostElementMemo& params, const API_WallType& w, const WallLayer& layer,
                         double slant, bool creation) {
    using RfObjectParameters::WriteNumber;
    // The && chain stops at the first failed write, so the later parameters are not attempted.
    bool ok = true;
    // These parameters are written only when the object is created; updates leave them as they
    // were.
    if (creation) {
        ok = ok && ParameterWritten(WriteNumber(params, "bIronPlacedManual", 0.0));
        ok = ok && ParameterWritten(WriteNumber(params, "wall_reinforcement", 1.0));
        ok = ok && ParameterWritten(WriteNumber(params, "ironAngleX", 0.0));
        ok = ok && ParameterWritten(
                       WriteNumber(params, "et_bSameDirection", layer.sameDirection ? 1.0 : 0.0));
    }
    ok = ok && ParameterWritten(WriteNumber(params, "et_thickness", layer.coreWidth));
    ok = ok && ParameterWritten(
                   WriteNumber(params, "ironAngleY", IronAngleY(layer.sameDirection, w, slant)));
    // The curve angle is negated on the same-direction side.
    ok = ok &&
         ParameterWritten(WriteNumber(params, "et_curveangle",
                                      layer.sameDirection ? -layer.curveAngle : layer.curveAngle));
    // The radius is written only for curved walls; a straight wall's NaN radius is never written.
    if (w.angle != 0.0)
        ok = ok && ParameterWritten(WriteNumber(params, "et_curveradius", layer.curveRadius));
    return ok;
}

} // namespace

PlacementResult PlaceOnWallElement(const HostElementRecord& wall, const API_ObjectType& definition,
                                   GSHandle params, const API_Sector& side) {
    PlacementResult result;
    const API_WallType& w = wall.wall;
    // s is the picked segment's direction and a is the wall's begin→end direction, both in radians
    // from atan2.
    const double s = std::atan2(side.s2.y - side.s1.y, side.s2.x - side.s1.x);
    const double a = std::atan2(w.endC.y - w.begC.y, w.endC.x - w.begC.x);
    const bool same = RunsAlongWall(a, s);
    HostElementMemo list;
    std::memset(&list, 0, sizeof list);
    list.params = params;
    double cover = 0.0;
    // LayerPosY is the cover; without it nothing is placed.
    if (!ParameterRead(RfObjectParameters::ReadNumber(list, "LayerPosY", &cover))) {
        result.failed = true;
        return result;
    }

    WallRequest request;
    WallLayer layer;
    layer.sameDirection = same;
    layer.cover = cover;
    // If the request cannot be read, the layer keeps its NaN origin, so the check below fails.
    if (ReadRequestInJob(wall.header.guid, &request))
        layer = WallLayerOf(request, w, same, cover);
    if (IsNaNPoint(layer.origin)) {
        result.failed = true;
        result.observe = false;
        return result;
    }
    // This is reached only with a readable request, since a failed read stops at the NaN check.
    const std::string text =
        WritePolygonRequest(request, layer.depth, EndDepth(layer, OtherDirectionBandOnCreation));
    PolygonWithHoles outline = RequestOutline(text, layer, w);
    // An empty outline is reported and nothing is written or created.
    if (outline.GetOuter().IsEmpty()) {
        ReportNotPlaced(NoWallOutlineMessage);
        result.failed = true;
        return result;
    }
    if (!WriteWallParameters(list, w, layer, w.slantAlpha, true)) {
        result.failed = true;
        return result;
    }
    API_ObjectType object = definition;
    object.pos = layer.origin;
    // The same-direction side takes the wall's angle, and the other side takes the picked
    // segment's.
    object.angle = layer.sameDirection ? a : s;
    object.level = w.bottomOffset;
    GS::Array<double> noFlags;
    // A zero RoofPartLink and no flags: the object belongs to no roof plane.
    Count(CreateLinkedReinforcementObject(wall.header.guid, wall.header.floorInd, object, params,
                                          outline, RoofPartLink{{0, 0, 0}}, noFlags),
          &result);
    return result;
}

WallRecompute RecomputeWallObject(const HostElementRecord& wall, HostElementRecord* object,
                                  HostElementRecord* mask, HostElementMemo& params) {
    const API_WallType& w = wall.wall;
    WallSidePoints& sides = CurrentWallSidePoints();
    // The side points are written into the shared CurrentWallSidePoints.
    if (!ReadWallSidePoints(wall.header.guid, w.begC, w.endC, &sides))
        return WallRecompute::Left; // no two long sides: the object stays as it is
    double stored = 0.0, cover = 0.0;
    if (!ParameterRead(RfObjectParameters::ReadNumber(params, "et_bSameDirection", &stored)) ||
        !ParameterRead(RfObjectParameters::ReadNumber(params, "LayerPosY", &cover)))
        return WallRecompute::Left;
    // A stored 0 selects one side segment, and RunsAlongWall then works out the direction again
    // from the wall's current segment.
    const API_Sector side = WallSideSegment(sides, std::lround(stored) == 0, w.begC, w.endC);
    const double s = std::atan2(side.s2.y - side.s1.y, side.s2.x - side.s1.x);
    const double a = std::atan2(w.endC.y - w.begC.y, w.endC.x - w.begC.x);
    WallRequest request;
    if (!ReadRequestInJob(wall.header.guid, &request))
        return WallRecompute::Left;
    const WallLayer layer = WallLayerOf(request, w, RunsAlongWall(a, s), cover);
    if (IsNaNPoint(layer.origin))
        return WallRecompute::Left; // the object stays where it is
    const std::string text =
        WritePolygonRequest(request, layer.depth, EndDepth(layer, OtherDirectionBandOnUpdate));
    PolygonWithHoles outline = RequestOutline(text, layer, w);
    if (outline.GetOuter().IsEmpty()) {
        ReportNotPlaced(NoWallOutlineMessage);
        // LeftTold differs from Left in that the message has already been shown.
        return WallRecompute::LeftTold;
    }
    const GSErrCode written = outline.WriteEtCoords(params.params);
    // A missing coordinate parameter is allowed; any other error leaves the object as it is.
    if (written != NoError && written != RfObjectParameters::ParamMissing)
        return WallRecompute::Left;
    // The slant comes from the request's wall, not from the caller's record.
    if (!WriteWallParameters(params, w, layer, request.snapshot.wall.slantAlpha, false))
        return WallRecompute::Left;
    // Only position, angle and level are marked in the mask for change.
    HOST_ELEMENT_MASK_SET(*mask, object, pos);
    HOST_ELEMENT_MASK_SET(*mask, object, angle);
    HOST_ELEMENT_MASK_SET(*mask, object, level);
    object->object.pos = layer.origin;
    object->object.angle = layer.sameDirection ? a : s;
    object->object.level = w.bottomOffset;
    return WallRecompute::Done;
}
