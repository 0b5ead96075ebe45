/*
 * Builds a wall's layer polygons. The body is read either from the body request or from the
 * document's fields. ReadWallLayer settles the depths, the slant and the flags, filling in
 * defaults from the composite skins. Wall type 0 gets a straight band and a normal selector from
 * BuildStraightBand, and type 3 gets a curved band with a cylindrical selector. Both go through
 * CutAndExtract, which keeps the pieces in the scene. Any other type returns 0 with the answer
 * untouched.
 */
#include "WallRequest.h"

#include "BodyModel.h"
#include "BodyRequestReader.h"
#include "CurvedWallBand.h"
#include "IslandSelector.h"
#include "JsonRead.h"
#include "LayerCut.h"
#include "PlanContour.h"

#include <cmath>
#include <stdexcept>

namespace quolix {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this a slanted face lies flat and its depths cannot be measured.
constexpr double kMinSlantSine = 1e-6;
constexpr double kMinLineLength = 1e-9;

} // namespace

WallLayer ReadWallLayer(const picojson::value& request) {
    WallLayer layer;
    layer.flipped = Boolean(request, "flipped");
    // A kind beyond the 32-bit range is no supported kind.
    layer.wallType = TryTruncateToInt32(Number(request, "walltype")).value_or(-1);
    const double alpha = Number(request, "slantalpha");
    const double beta = Number(request, "slantbeta");
    layer.startDepth = Number(request, "startdepth");
    layer.endDepth = Number(request, "enddepth");
    layer.thickness = Number(request, "thickness");

    // When the start depth is negative, the thicknesses of the leading skins whose core is 0 are
    // summed, up to the first skin whose core is nonzero or out of range. For example, cores 0, 0,
    // 1 with thicknesses 0.1, 0.02, 0.2 give 0.12. Without such a skin, the start depth keeps its
    // negative value.
    if (layer.startDepth < 0) {
        double sum = 0.0;
        bool coreFound = false;
        for (const picojson::value& skin : Array(request, "composites")) {
            const double skinThickness = Number(skin, "thickness");
            const std::optional<int32_t> core = TryTruncateToInt32(Number(skin, "core"));
            if (!core || *core != 0) {
                coreFound = true;
                break;
            }
            sum += skinThickness;
        }
        if (coreFound)
            layer.startDepth = sum;
        layer.endDepth = layer.thickness - 0.05;
    }

    // A wall whose two faces lean differently is treated as vertical.
    layer.slant = std::fabs(alpha - beta) >= kHalfDegree ? kPi / 2 : alpha;
    // The wall counts as tilted when its slant is more than half a degree away from vertical.
    layer.tilted = std::fabs(layer.slant - kPi / 2) > kHalfDegree;
    layer.internal = Boolean(request, "internal");
    return layer;
}

StraightBand BuildStraightBand(const picojson::value& request, const WallLayer& layer) {
    const picojson::value& refline = Field(request, "refline");
    const SG_POINT S = PlanPoint(Field(refline, "start"));
    const SG_POINT E = PlanPoint(Field(refline, "end"));
    const double f = Number(request, "offsetfromoutside");
    const double h = Number(request, "height");

    const SG_POINT d = E - S;
    const double L = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(L > kMinLineLength))
        throw std::domain_error("reference line of zero length");
    const SG_POINT O = d * (1.0 / L);
    // O is the unit direction of the reference line. n is its plan normal, pointing left when
    // flipped and right otherwise.
    const SG_POINT n = layer.flipped ? SG_POINT{-O.y, O.x, 0.0} : SG_POINT{O.y, -O.x, 0.0};

    const double a = layer.slant;
    // k is sin a. Depths become plan offsets of depth / k, so a vertical wall uses q and r
    // unchanged.
    const double k = std::cos(kPi / 2 - a);
    if (!(k > kMinSlantSine))
        throw std::domain_error("slant lays the wall flat");
    const double q = layer.startDepth;
    const double r = layer.endDepth;
    const double t = layer.thickness;

    const SG_POINT outside = n * -f;
    // The quadrilateral spans the layer between q and r and reaches one unit past each end of the
    // reference line.
    SG_POINT p[4] = {S - O + outside + n * (q / k), S - O + outside + n * (r / k),
                     E + O + outside + n * (r / k), E + O + outside + n * (q / k)};
    // Each corner is moved one unit within the n-z plane, by cos a along n and down by sin a. A
    // vertical wall keeps its plan position and drops to z = -1.
    const SG_POINT shift = n * std::cos(a);
    for (SG_POINT& c : p) {
        c = c + shift;
        c.z = -std::sin(a);
    }

    const double s = (!layer.flipped && layer.tilted) ? -1.0 : 1.0;
    sgCMatrix T;
    T.Identity();
    // The sweep is tilted about O by the wall's lean. For a = pi/2 the angle is 0 and the sweep
    // stays vertical.
    T.Rotate(SG_POINT{0, 0, 0}, O, s * (kPi / 2 - a));
    // This is the slanted length covering height h, plus 2 to spare. For a vertical wall with h =
    // 3 it runs from z = -1 to z = 4.
    SG_POINT sweep{0.0, 0.0, h / std::sin(a) + 2.0};
    T.ApplyMatrixToVector(SG_POINT{0, 0, 0}, sweep);

    StraightBand result;
    result.band = ClosedPlanBand(p, 4, sweep);

    result.selectorDirection = n;
    // The selector direction is turned the same way, so it stays normal to the slanted layer
    // faces.
    T.ApplyMatrixToVector(SG_POINT{0, 0, 0}, result.selectorDirection);

    const double depth = layer.internal ? r : q;
    SG_POINT origin = S + outside;
    // Kept between the outside face and the inside face.
    if (depth > 0)
        origin = origin + n * (depth < t ? depth / k : t);
    result.origin = origin;
    return result;
}

int32_t BuildWallPolygons(std::string_view request, std::string& answer) {
    sgCScene::GetScene()->Clear();
    picojson::value root;
    BodyModel body;
    if (!ReadBodyRequest(request, root, body)) {
        if (!ParseDocument(request, root))
            return 0;
        body.vertices = ReadBodyVertices(root);
        ReadBodyNormals(root);
        body.edges = ReadBodyEdges(root);
        body.polygons = ReadBodyPolygons(root);
    }
    PlaceWallVertices(body.vertices);
    const WallLayer layer = ReadWallLayer(root);

    LayerExtraction extraction;
    extraction.target = layer.internal ? SG_POINT{0, 1, 0} : SG_POINT{0, -1, 0};
    extraction.tilted = layer.tilted;
    extraction.keepPieces = true;

    if (layer.wallType == 0) {
        StraightBand straight = BuildStraightBand(root, layer);
        const KernelPtr<sgC3DObject> solid = BuildBodySolid(body);
        const SimpleNormalSelector selector(straight.selectorDirection, layer.internal);
        // The selector lives in this block, and CutAndExtract only uses it during the call.
        extraction.selector = &selector;
        extraction.origin = straight.origin;
        CutAndExtract(straight.band.get(), solid.get(), extraction, answer);
    } else if (layer.wallType == 3) {
        KernelPtr<sgC3DObject> band = BuildCurvedBand(root, layer, body.vertices);
        const KernelPtr<sgC3DObject> solid = BuildBodySolid(body);
        const SG_POINT centre = ArcCentre(root);
        const CylindricalSelector selector(centre, layer.internal);
        extraction.selector = &selector;
        CutAndExtract(band.get(), solid.get(), extraction, answer);
    }
    return 0;
}

} // namespace quolix
