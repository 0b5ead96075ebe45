#include "generation/WallPlacement.h"

#include "QUOLIX.h"
#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/GeometryTime.h"
#include "generation/WallLayer.h"
#include "generation/WallPolygonRequest.h"
#include "generation/WallSides.h"

#include <picojson.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What the layer readers give for one wall and one side, all read from one
// wall request: each value is what the reader of that value gives.
struct WallLayer {
    bool same = false;
    double layerPosY = 0.0;
    API_Coord origin{NaN, NaN};
    double coreWidth = 0.0;
    double depth = -1.0;
    double curveAngle = -1.0;
    double curveRadius = NaN;
};

bool IsNaNPoint(const API_Coord& p) {
    return std::isnan(p.x) || std::isnan(p.y);
}

// The wall's request with both depths -1, parsed; false when the wall
// cannot be described (the empty document) or the text does not parse.
bool ReadWallRequest(const API_Guid& wall, picojson::value* doc) {
    std::string text;
    int32_t job = 0;
    QUOLIX_BeginJob(&job);
    BuildWallGeometryJson(text, -1.0, -1.0, wall);
    QUOLIX_EndJob(job);
    return text.size() >= 4 && picojson::parse(*doc, text).empty() && doc->is<picojson::object>();
}

// The layer's values on the side `same` from the request; a value that
// cannot be worked out keeps its "cannot" value.
void ReadLayer(const picojson::value& doc, const API_WallType& w, WallLayer* layer) {
    try {
        double width = 0.0;
        const API_Coord origin = WallLayerOriginOf(doc, layer->same, w, layer->layerPosY, &width);
        if (FindCoreSkin(ReadWallSkins(doc), true).found && !std::isnan(origin.x))
            layer->coreWidth = width;
        layer->origin = origin;
    } catch (const std::exception&) {
    }
    try {
        layer->depth = WallLayerDepthOf(doc, layer->same, w, layer->layerPosY);
    } catch (const std::exception&) {
    }
    try {
        layer->curveAngle = doc.get<picojson::object>().at("angle").get<double>();
        API_WallType curve{};
        curve.angle = layer->curveAngle;
        curve.flipped = w.flipped;
        layer->curveRadius = WallCurveRadiusOf(doc, layer->same, layer->layerPosY, curve);
    } catch (const std::exception&) {
    }
}

// The polygon request: the wall's request with the layer's depths, not
// internal.
std::string PolygonRequest(picojson::value doc, double startDepth, double endDepth) {
    picojson::object& root = doc.get<picojson::object>();
    root["startdepth"] = picojson::value(startDepth);
    root["enddepth"] = picojson::value(endDepth);
    root["internal"] = picojson::value(false);
    return doc.serialize();
}

// The layer's outline from the geometry library; empty when it gives none.
PolygonWithHoles RequestOutline(const std::string& request, const WallLayer& layer,
                                const API_WallType& wall) {
    const auto start = std::chrono::steady_clock::now();
    PolygonWithHoles outline;
    int32_t job = 0;
    QUOLIX_BeginJob(&job);
    RequestWallPolygon(request, layer.same, outline, job, wall.angle, wall.begC, wall.endC,
                       wall.flipped);
    AddGeometryRequestNanos(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
    return outline;
}

double IronAngleY(bool same, const API_WallType& wall, double slant) {
    return same != wall.flipped ? slant : Pi - slant;
}

void WriteWallParameters(HostElementMemo& params, const API_WallType& w, const WallLayer& layer,
                         double slant, bool creation) {
    using namespace RfObjectParameters;
    if (creation) {
        WriteNumber(params, "bIronPlacedManual", 0.0);
        WriteNumber(params, "wall_reinforcement", 1.0);
        WriteNumber(params, "ironAngleX", 0.0);
        WriteNumber(params, "et_bSameDirection", layer.same ? 1.0 : 0.0);
    }
    WriteNumber(params, "et_thickness", layer.coreWidth);
    WriteNumber(params, "ironAngleY", IronAngleY(layer.same, w, slant));
    WriteNumber(params, "et_curveangle", layer.same ? -layer.curveAngle : layer.curveAngle);
    if (w.angle != 0.0)
        WriteNumber(params, "et_curveradius", layer.curveRadius);
}

} // namespace

PlacementResult PlaceOnWallElement(const HostElementRecord& wall, const API_ObjectType& definition,
                                   GSHandle params, const API_Sector& side) {
    PlacementResult result;
    const API_WallType& w = wall.wall;
    const double s = std::atan2(side.s2.y - side.s1.y, side.s2.x - side.s1.x);
    const double a = std::atan2(w.endC.y - w.begC.y, w.endC.x - w.begC.x);
    WallLayer layer;
    layer.same = RunsAlongWall(a, s);
    HostElementMemo list;
    std::memset(&list, 0, sizeof list);
    list.params = params;
    RfObjectParameters::ReadNumber(list, "LayerPosY", &layer.layerPosY);

    picojson::value doc;
    if (ReadWallRequest(wall.header.guid, &doc))
        ReadLayer(doc, w, &layer);
    if (IsNaNPoint(layer.origin)) {
        result.failed = true;
        result.observe = false;
        return result;
    }
    const double endDepth = layer.same ? layer.depth + 0.5 : 2 * layer.depth + 0.8;
    const std::string request = PolygonRequest(doc, layer.depth, endDepth);
    PolygonWithHoles outline = RequestOutline(request, layer, w);
    if (outline.GetOuter().IsEmpty()) {
        ReportNotPlaced(NoWallOutlineMessage);
        result.failed = true;
        return result;
    }
    WriteWallParameters(list, w, layer, w.slantAlpha, true);
    API_ObjectType object = definition;
    object.pos = layer.origin;
    object.angle = layer.same ? a : s;
    object.level = w.bottomOffset;
    GS::Array<double> noFlags;
    Count(CreateLinkedReinforcementObject(wall.header.guid, wall.header.floorInd, object, params,
                                          outline, RoofPartLink{{0, 0, 0}}, noFlags),
          &result);
    return result;
}

WallRecompute RecomputeWallObject(const HostElementRecord& wall, HostElementRecord* object,
                                  HostElementRecord* mask, HostElementMemo& params) {
    const API_WallType& w = wall.wall;
    WallSidePoints& sides = CurrentWallSidePoints();
    if (!ReadWallSidePoints(wall.header.guid, w.begC, w.endC, &sides))
        return WallRecompute::Left; // no two long sides: the object stays as it is
    double stored = 0.0;
    WallLayer layer;
    RfObjectParameters::ReadNumber(params, "et_bSameDirection", &stored);
    RfObjectParameters::ReadNumber(params, "LayerPosY", &layer.layerPosY);
    const API_Sector side = WallSideSegment(sides, std::lround(stored) == 0, w.begC, w.endC);
    const double s = std::atan2(side.s2.y - side.s1.y, side.s2.x - side.s1.x);
    const double a = std::atan2(w.endC.y - w.begC.y, w.endC.x - w.begC.x);
    layer.same = RunsAlongWall(a, s);
    picojson::value doc;
    if (!ReadWallRequest(wall.header.guid, &doc))
        return WallRecompute::Left;
    ReadLayer(doc, w, &layer);
    if (IsNaNPoint(layer.origin))
        return WallRecompute::Left; // the object stays where it is
    const picojson::value& slantValue = doc.get("slantalpha");
    if (!slantValue.is<double>())
        return WallRecompute::Left;
    const double endDepth = layer.same ? layer.depth + 0.5 : 2 * layer.depth + 0.2;
    const std::string request = PolygonRequest(doc, layer.depth, endDepth);
    PolygonWithHoles outline = RequestOutline(request, layer, w);
    if (outline.GetOuter().IsEmpty()) {
        ReportNotPlaced(NoWallOutlineMessage);
        return WallRecompute::LeftTold;
    }
    const GSErrCode written = outline.WriteEtCoords(params.params);
    if (written != NoError && written != RfObjectParameters::ParamMissing)
        return WallRecompute::Left;
    WriteWallParameters(params, w, layer, slantValue.get<double>(), false);
    HOST_ELEMENT_MASK_SET(*mask, object, pos);
    HOST_ELEMENT_MASK_SET(*mask, object, angle);
    HOST_ELEMENT_MASK_SET(*mask, object, level);
    object->object.pos = layer.origin;
    object->object.angle = layer.same ? a : s;
    object->object.level = w.bottomOffset;
    return WallRecompute::Done;
}
