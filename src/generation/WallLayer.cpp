/*
 * Works out where a wall's reinforcement layer lies from the numbers of a wall request: its depth,
 * placement point, core width, curve angle and curve radius. FindCoreSkin walks the composite
 * skins to find the core and the thickness before it, and the depth, radius and origin functions
 * all build on it. Straight walls are placed from the reference line of the caller's wall record,
 * and curved walls from corner points in the request's flat plan-polygon run. WallLayerOf gathers
 * everything into one WallLayer, while each Get function fetches a fresh request from the host
 * inside a GeometryJob and returns a single value.
 */
#include "generation/WallLayer.h"

#include "host/GeometryJob.h"
#include "host/HostCalls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The wall's request, fetched inside a library job (no request is sent in it).
bool ReadRequest(const API_Guid& guid, WallRequest* request) {
    // The job is held for as long as the read takes and ends when the function returns.
    GeometryJob job;
    return ReadWallRequest(guid, request);
}

// Whether a curved wall's face of the larger radius is the one right of its
// reference line (a NaN angle counts as turning left).
bool LargerFaceRight(double arcAngle) {
    // Zero and positive angles, and NaN, give true; only a negative angle gives false.
    return !(arcAngle < 0);
}

API_Coord At(const std::vector<double>& run, std::size_t i) {
    // The run is flat numbers, so a point is the pair at i and i + 1; the caller must check that
    // both exist.
    return {run[i], run[i + 1]};
}

API_Coord Toward(const API_Coord& from, const API_Coord& to, double distance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    // A zero or NaN distance between the points gives a NaN point instead of dividing by it.
    if (!(len > 0))
        return {kNaN, kNaN};
    return {from.x + dx / len * distance, from.y + dy / len * distance};
}

API_Coord StraightOrigin(const std::vector<WallSkin>& skins, bool same, const API_WallType& w,
                         double x, double* coreWidth, const API_Coord& fallback) {
    const int32_t loc = w.referenceLineLocation;
    // Only reference-line locations 0 to 5 are handled; any other location gives a NaN point.
    if (loc < 0 || loc > 5)
        return {kNaN, kNaN};
    // Locations 0 and 1 walk the skins forward from the outside face, and the others walk
    // backward.
    const CoreSkin core = FindCoreSkin(skins, loc <= 1);
    if (!core.found)
        return fallback;
    if (coreWidth != nullptr)
        *coreWidth = core.width;
    double s = core.before, k = core.width;
    // A slanted wall's widths are divided by the slant's sine: at 60°, sine ≈ 0.866, a 0.2 core
    // becomes ≈ 0.231.
    if (std::fabs(w.slantAlpha - kPi / 2) >= 1e-5) {
        const double sine = std::sin(w.slantAlpha);
        s /= sine;
        k /= sine;
        x /= sine;
    }
    double u1 = 0, u2 = 0;
    // u1 is the offset of the core's first edge from the reference line, along the right-hand
    // normal, and u2 is that offset plus the core width.
    switch (loc) {
    case 0:
        u1 = s;
        break;
    case 1:
        u1 = s - w.offsetFromOutside;
        break;
    case 2:
        u1 = -s - k;
        break;
    case 3:
        u1 = 0;
        break;
    case 4:
        u1 = -k / 2;
        break;
    default:
        u1 = -k;
        break;
    }
    u2 = u1 + k;
    // Flipping mirrors the interval: u1 0.1 and u2 0.3 become -0.3 and -0.1.
    if (w.flipped) {
        const double t = u1;
        u1 = -u2;
        u2 = -t;
    }
    const double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0))
        return {kNaN, kNaN};
    // r is the unit normal to the right of begin→end; a wall running along +x gives r = (0, -1).
    const API_Coord r{dy / len, -dx / len};
    // The same side measures u1 + x from the begin point, and the other side measures u2 - x from
    // the end point.
    if (same)
        return {w.begC.x + (u1 + x) * r.x, w.begC.y + (u1 + x) * r.y};
    return {w.endC.x + (u2 - x) * r.x, w.endC.y + (u2 - x) * r.y};
}

// Needs at least 20 numbers for the begin side, which reads the pair at 18–19, and 13 for the end
// side, which reads 11–12; shorter runs give a NaN point.
API_Coord CurvedOrigin(const std::vector<WallSkin>& skins, const std::vector<double>& run,
                       bool same, const API_WallType& w, double x, double* coreWidth) {
    // The end caps' corners: V0 right face at begin, V1 right at end, V2 left
    // at end, V3 left at begin (an arc record, a plain one, an arc, a plain).
    if (run.size() < (same ? 20u : 13u))
        return {kNaN, kNaN};
    // The core is searched from the face that the side and the flip select together: forward when
    // exactly one of them is set.
    const CoreSkin core = FindCoreSkin(skins, same != w.flipped);
    const API_Coord from = same ? At(run, 18) : At(run, 8);
    const API_Coord to = same ? At(run, 1) : At(run, 11);
    // With no core the cap corner itself is used, and *coreWidth is left untouched.
    if (!core.found)
        return from;
    if (coreWidth != nullptr)
        *coreWidth = core.width;
    // The point lies core.before + x from the corner, toward the opposite corner of the same cap.
    return Toward(from, to, core.before + x);
}

} // namespace

CoreSkin FindCoreSkin(const std::vector<WallSkin>& skins, bool forward) {
    CoreSkin c;
    const std::size_t n = skins.size();
    for (std::size_t i = 0; i < n; ++i) {
        const WallSkin& s = skins[forward ? i : n - 1 - i];
        if (s.core == 1) {
            c.found = true;
            c.width = s.thickness;
            return c;
        }
        c.before += s.thickness;
    }
    return c;
}

double WallLayerDepthOf(const WallRequest& request, bool same, const API_WallType& w, double x) {
    const std::vector<WallSkin>& skins = request.snapshot.composites;
    // Only an angle of exactly 0 counts as straight.
    if (w.angle == 0.0) {
        const CoreSkin c = FindCoreSkin(skins, true);
        if (!c.found)
            return -1.0;
        // With before 0.07, width 0.2 and x 0.03, this gives 0.10 when exactly one of same and
        // flipped is set, and 0.24 otherwise.
        return same != w.flipped ? c.before + x : c.before + c.width - x;
    }
    const bool startRight = LargerFaceRight(w.angle);
    const CoreSkin c = FindCoreSkin(skins, startRight == w.flipped);
    if (!c.found)
        return -1.0;
    // The right face is the one the flag false selects.
    return same == startRight ? c.before + c.width - x : c.before + x;
}

double WallCurveRadiusOf(const WallRequest& request, bool same, double x, const API_WallType& w) {
    if (request.wallType != 3)
        return kNaN; // no arc centre
    const std::vector<double>& run = request.snapshot.polygon2d;
    double radius = std::numeric_limits<double>::lowest();
    bool arc = false;
    // The run is read as records: code 0 takes 3 numbers, code 1 takes 7 with the radius at offset
    // 5, and any other code takes 1. The largest radius wins.
    for (std::size_t i = 0; i < run.size();) {
        const double code = std::trunc(run[i]);
        if (code == 0) {
            i += 3;
        } else if (code == 1) {
            // A code-1 record cut short before its radius sets nothing.
            if (i + 5 < run.size()) {
                radius = std::max(radius, run[i + 5]);
                arc = true;
            }
            i += 7;
        } else {
            i += 1;
        }
    }
    if (!arc)
        return kNaN;
    const bool startRight = LargerFaceRight(w.angle);
    const CoreSkin c = FindCoreSkin(request.snapshot.composites, startRight == w.flipped);
    const bool farFace = same == startRight;
    // Without a core, before holds the whole skin thickness.
    if (!c.found)
        return radius - c.before + (farFace ? x : -x);
    // Radius 5, before 0.07, width 0.2 and x 0.03 give 4.76 on the far face and 4.90 on the near
    // face.
    return farFace ? radius - (c.before + c.width) + x : radius - c.before - x;
}

API_Coord WallLayerOriginOf(const WallRequest& request, bool same, const API_WallType& w, double x,
                            double* coreWidth) {
    const std::vector<WallSkin>& skins = request.snapshot.composites;
    // A straight wall falls back to its begin point when no core is found.
    if (w.angle == 0.0)
        return StraightOrigin(skins, same, w, x, coreWidth, w.begC);
    return CurvedOrigin(skins, request.snapshot.polygon2d, same, w, x, coreWidth);
}

WallLayer WallLayerOf(const WallRequest& request, const API_WallType& w, bool same, double cover) {
    WallLayer layer;
    layer.sameDirection = same;
    layer.cover = cover;
    double width = 0.0;
    layer.origin = WallLayerOriginOf(request, same, w, cover, &width);
    // coreWidth is set only when a core exists and the origin is a number; otherwise it keeps 0.
    if (FindCoreSkin(request.snapshot.composites, true).found && !std::isnan(layer.origin.x))
        layer.coreWidth = width;
    layer.depth = WallLayerDepthOf(request, same, w, cover);
    // The curve angle comes from the request's wall, not from w, and the radius uses a record that
    // carries only that angle and w's flip.
    layer.curveAngle = request.snapshot.wall.angle;
    API_WallType curve{};
    curve.angle = layer.curveAngle;
    curve.flipped = w.flipped;
    layer.curveRadius = WallCurveRadiusOf(request, same, cover, curve);
    return layer;
}

double GetWallLayerDepth(bool same, const HostElementRecord& wall, double cover) {
    WallRequest request;
    // -1.0 marks a wall whose request cannot be read.
    if (!ReadRequest(wall.header.guid, &request))
        return -1.0;
    return WallLayerDepthOf(request, same, wall.wall, cover);
}

double GetWallCurveAngle(const API_Guid& wallGuid) {
    WallRequest request;
    if (!ReadRequest(wallGuid, &request))
        return -1.0;
    return request.snapshot.wall.angle;
}

double GetWallCurveRadius(const API_Guid& wallGuid, bool same, double cover, bool flipped) {
    WallRequest request;
    if (!ReadRequest(wallGuid, &request))
        return kNaN;
    API_WallType w{};
    w.angle = request.snapshot.wall.angle;
    w.flipped = flipped;
    return WallCurveRadiusOf(request, same, cover, w);
}

API_Coord GetWallLayerOrigin(bool same, HostElementRecord& wall, double cover, double* coreWidth) {
    WallRequest request;
    if (!ReadRequest(wall.header.guid, &request))
        return {kNaN, kNaN};
    // The begin point is taken before HostGetElement overwrites the record, so the straight-wall
    // fallback is the caller's begin point.
    const API_Coord fallback = wall.wall.begC;
    if (HostGetElement(&wall) != NoError)
        return {kNaN, kNaN};
    const std::vector<WallSkin>& skins = request.snapshot.composites;
    double width = 0;
    API_Coord p;
    // Straight walls go to StraightOrigin directly with that fallback; curved walls use the
    // refreshed record.
    if (wall.wall.angle == 0.0)
        p = StraightOrigin(skins, same, wall.wall, cover, &width, fallback);
    else
        p = WallLayerOriginOf(request, same, wall.wall, cover, &width);
    if (FindCoreSkin(skins, true).found && coreWidth != nullptr && !std::isnan(p.x))
        *coreWidth = width;
    return p;
}

bool RunsAlongWall(double wallAngle, double sideAngle) {
    // fmod keeps the sign, so a negative difference is moved into [0, 2π). Wall 0.001 and side
    // 6.2825 give -6.2815, then 0.0017, which counts as along. Opposite directions differ by π and
    // do not.
    double d = std::fmod(wallAngle - sideAngle, 2 * kPi);
    if (d < 0)
        d += 2 * kPi;
    return d < 0.002 || 2 * kPi - d < 0.002;
}
