#include "generation/WallLayer.h"

#include "host/HostServices.h"

#include "QUOLIX.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A geometry library job, ended on every way out.
class QuolixJob {
  public:
    QuolixJob() { QUOLIX_BeginJob(&job_); }
    ~QuolixJob() { QUOLIX_EndJob(job_); }
    QuolixJob(const QuolixJob&) = delete;
    QuolixJob& operator=(const QuolixJob&) = delete;

  private:
    int32_t job_ = 0;
};

// The wall's request with both depths -1, parsed; false when it does not parse.
bool ReadRequest(const API_Guid& guid, picojson::value& doc, std::string* text = nullptr) {
    std::string request;
    {
        QuolixJob job;
        BuildWallGeometryJson(request, -1.0, -1.0, guid);
    }
    if (text != nullptr)
        *text = request;
    return picojson::parse(doc, request).empty();
}

const picojson::array& ArrayOf(const picojson::value& doc, const char* key) {
    return doc.get<picojson::object>().at(key).get<picojson::array>();
}

// Whether a curved wall's face of the larger radius is the one right of its
// reference line (a NaN angle counts as turning left).
bool LargerFaceRight(double arcAngle) {
    return !(arcAngle < 0);
}

API_Coord At(const picojson::array& run, std::size_t i) {
    return {run[i].get<double>(), run[i + 1].get<double>()};
}

API_Coord Toward(const API_Coord& from, const API_Coord& to, double distance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0))
        return {kNaN, kNaN};
    return {from.x + dx / len * distance, from.y + dy / len * distance};
}

API_Coord StraightOrigin(const std::vector<WallSkin>& skins, bool same, const API_WallType& w,
                         double x, double* coreWidth, const API_Coord& fallback) {
    const int32_t loc = w.referenceLineLocation;
    if (loc < 0 || loc > 5)
        return {kNaN, kNaN};
    const CoreSkin core = FindCoreSkin(skins, loc <= 1);
    if (!core.found)
        return fallback;
    if (coreWidth != nullptr)
        *coreWidth = core.width;
    double s = core.before, k = core.width;
    if (std::fabs(w.slantAlpha - kPi / 2) >= 1e-5) {
        const double sine = std::sin(w.slantAlpha);
        s /= sine;
        k /= sine;
        x /= sine;
    }
    double u1 = 0, u2 = 0;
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
    if (w.flipped) {
        const double t = u1;
        u1 = -u2;
        u2 = -t;
    }
    const double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0))
        return {kNaN, kNaN};
    const API_Coord r{dy / len, -dx / len};
    if (same)
        return {w.begC.x + (u1 + x) * r.x, w.begC.y + (u1 + x) * r.y};
    return {w.endC.x + (u2 - x) * r.x, w.endC.y + (u2 - x) * r.y};
}

API_Coord CurvedOrigin(const std::vector<WallSkin>& skins, const picojson::array& run, bool same,
                       const API_WallType& w, double x, double* coreWidth) {
    // The end caps' corners: V0 right face at begin, V1 right at end, V2 left
    // at end, V3 left at begin (an arc record, a plain one, an arc, a plain).
    if (run.size() < (same ? 20u : 13u))
        return {kNaN, kNaN};
    const CoreSkin core = FindCoreSkin(skins, same != w.flipped);
    const API_Coord from = same ? At(run, 18) : At(run, 8);
    const API_Coord to = same ? At(run, 1) : At(run, 11);
    if (!core.found)
        return from;
    if (coreWidth != nullptr)
        *coreWidth = core.width;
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

std::vector<WallSkin> ReadWallSkins(const picojson::value& request) {
    std::vector<WallSkin> skins;
    for (const picojson::value& v : ArrayOf(request, "composites")) {
        const picojson::object& o = v.get<picojson::object>();
        skins.push_back(
            {o.at("thickness").get<double>(), o.at("core").get<double>() == 1.0 ? 1 : 0});
    }
    return skins;
}

double WallLayerDepthOf(const picojson::value& request, bool same, const API_WallType& w,
                        double x) {
    ArrayOf(request, "polygon2d");
    const std::vector<WallSkin> skins = ReadWallSkins(request);
    if (w.angle == 0.0) {
        const CoreSkin c = FindCoreSkin(skins, true);
        if (!c.found)
            return -1.0;
        return same != w.flipped ? c.before + x : c.before + c.width - x;
    }
    const bool startRight = LargerFaceRight(w.angle);
    const CoreSkin c = FindCoreSkin(skins, startRight == w.flipped);
    if (!c.found)
        return -1.0;
    // The right face is the one the flag false selects.
    return same == startRight ? c.before + c.width - x : c.before + x;
}

double WallCurveRadiusOf(const picojson::value& request, bool same, double x,
                         const API_WallType& w) {
    const picojson::object& root = request.get<picojson::object>();
    const picojson::object& origo = root.at("origo").get<picojson::object>();
    origo.at("x").get<double>();
    origo.at("y").get<double>();
    const picojson::array& run = ArrayOf(request, "polygon2d");
    const std::vector<WallSkin> skins = ReadWallSkins(request);
    double radius = std::numeric_limits<double>::lowest();
    bool arc = false;
    for (std::size_t i = 0; i < run.size();) {
        const double code = std::trunc(run[i].get<double>());
        if (code == 0) {
            i += 3;
        } else if (code == 1) {
            if (i + 5 < run.size()) {
                radius = std::max(radius, run[i + 5].get<double>());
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
    const CoreSkin c = FindCoreSkin(skins, startRight == w.flipped);
    const bool farFace = same == startRight;
    if (!c.found)
        return radius - c.before + (farFace ? x : -x);
    return farFace ? radius - (c.before + c.width) + x : radius - c.before - x;
}

API_Coord WallLayerOriginOf(const picojson::value& request, bool same, const API_WallType& w,
                            double x, double* coreWidth) {
    const picojson::array& run = ArrayOf(request, "polygon2d");
    const std::vector<WallSkin> skins = ReadWallSkins(request);
    if (w.angle == 0.0)
        return StraightOrigin(skins, same, w, x, coreWidth, w.begC);
    return CurvedOrigin(skins, run, same, w, x, coreWidth);
}

double GetWallLayerDepth(bool same, const HostElementRecord& wall, double cover) {
    try {
        picojson::value doc;
        if (!ReadRequest(wall.header.guid, doc))
            return -1.0;
        return WallLayerDepthOf(doc, same, wall.wall, cover);
    } catch (const std::exception&) {
        return -1.0;
    }
}

double GetWallCurveAngle(const API_Guid& wallGuid) {
    try {
        picojson::value doc;
        std::string text;
        if (!ReadRequest(wallGuid, doc, &text) || text.size() < 4)
            return -1.0;
        return doc.get<picojson::object>().at("angle").get<double>();
    } catch (const std::exception&) {
        return -1.0;
    }
}

double GetWallCurveRadius(const API_Guid& wallGuid, bool same, double cover, bool flipped) {
    try {
        picojson::value doc;
        if (!ReadRequest(wallGuid, doc))
            return kNaN;
        API_WallType w{};
        w.angle = doc.get<picojson::object>().at("angle").get<double>();
        w.flipped = flipped;
        return WallCurveRadiusOf(doc, same, cover, w);
    } catch (const std::exception&) {
        return kNaN;
    }
}

API_Coord GetWallLayerOrigin(bool same, HostElementRecord& wall, double cover, double* coreWidth) {
    try {
        picojson::value doc;
        if (!ReadRequest(wall.header.guid, doc))
            return {kNaN, kNaN};
        ArrayOf(doc, "polygon2d");
        ArrayOf(doc, "composites");
        const API_Coord fallback = wall.wall.begC;
        if (HostGetElement(&wall) != NoError)
            return {kNaN, kNaN};
        double width = 0;
        bool haveWidth = false;
        API_Coord p;
        if (wall.wall.angle == 0.0) {
            const std::vector<WallSkin> skins = ReadWallSkins(doc);
            p = StraightOrigin(skins, same, wall.wall, cover, &width, fallback);
        } else {
            p = WallLayerOriginOf(doc, same, wall.wall, cover, &width);
        }
        haveWidth = FindCoreSkin(ReadWallSkins(doc), true).found;
        if (haveWidth && coreWidth != nullptr && !std::isnan(p.x))
            *coreWidth = width;
        return p;
    } catch (const std::exception&) {
        return {kNaN, kNaN};
    }
}

bool RunsAlongWall(double wallAngle, double sideAngle) {
    double d = std::fmod(wallAngle - sideAngle, 2 * kPi);
    if (d < 0)
        d += 2 * kPi;
    return d < 0.002 || 2 * kPi - d < 0.002;
}
