#include "generation/WallRequest.h"

#include "Geometry/Arc2D.h"
#include "host/HostServices.h"

#include <picojson.h>

#include <cmath>
#include <cstring>
#include <exception>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr GSErrCode kNotAWall = -7003;

picojson::value Number(double v) {
    return picojson::value(v); // throws std::overflow_error for a value that is not finite
}

picojson::value Point2(const API_Coord& c) {
    picojson::object o;
    o["x"] = Number(c.x);
    o["y"] = Number(c.y);
    return picojson::value(o);
}

picojson::value Point3(const API_Coord3D& c) {
    picojson::object o;
    o["x"] = Number(c.x);
    o["y"] = Number(c.y);
    o["z"] = Number(c.z);
    return picojson::value(o);
}

int32_t WallType(const API_WallType& w) {
    if (std::fabs(w.angle) > 1e-6) // a NaN angle is not greater
        return 3;
    if (w.type == APIWtyp_Trapez || w.type == APIWtyp_Poly)
        return w.type;
    return 0;
}

// The memo of one element, given back on every way out.
class WallMemo {
  public:
    WallMemo() { std::memset(&memo_, 0, sizeof memo_); }
    ~WallMemo() { HostDisposeMemo(&memo_); }
    WallMemo(const WallMemo&) = delete;
    WallMemo& operator=(const WallMemo&) = delete;
    HostElementMemo* operator->() { return &memo_; }
    HostElementMemo* get() { return &memo_; }

  private:
    HostElementMemo memo_;
};

// An attribute's definitions, given back on every way out.
class AttributeDefs {
  public:
    AttributeDefs() { std::memset(&defs_, 0, sizeof defs_); }
    ~AttributeDefs() { HostDisposeAttributeDefs(&defs_); }
    AttributeDefs(const AttributeDefs&) = delete;
    AttributeDefs& operator=(const AttributeDefs&) = delete;
    HostAttributeDefs* get() { return &defs_; }

  private:
    HostAttributeDefs defs_;
};

// The wall's single body in plan coordinates; false when the 3D model
// cannot be read or is not exactly one body.
bool ReadBody(const API_Guid& guid, WallSnapshot& s) {
    Host3DInfoRecord info{};
    API_Coord offset{0, 0};
    if (HostGetElement3DInfo(&guid, &info) != NoError)
        return false;
    s.bodyCount = info.lbody - info.fbody + 1;
    if (info.fbody != info.lbody)
        return true;
    if (ACAPI_Database(FourCC("GOFS"), &offset) != NoError)
        return false;
    Host3DComponentRecord c{};
    c.header = {API_BodyID, info.fbody};
    if (HostGet3DComponent(&c) != NoError)
        return false;
    const API_BodyType body = c.body;
    const double* t = body.tmx;
    for (int32_t i = 1; i <= body.nVert; ++i) {
        c.header = {API_VertID, i};
        if (HostGet3DComponent(&c) != NoError)
            return false;
        const API_VertType v = c.vert;
        s.vertices.push_back({t[0] * v.x + t[1] * v.y + t[2] * v.z + t[3] + offset.x,
                              t[4] * v.x + t[5] * v.y + t[6] * v.z + t[7] + offset.y,
                              t[8] * v.x + t[9] * v.y + t[10] * v.z + t[11]});
    }
    for (int32_t i = 1; i <= body.nEdge; ++i) {
        c.header = {API_EdgeID, i};
        if (HostGet3DComponent(&c) != NoError)
            return false;
        s.edges.push_back(c.edge);
    }
    for (int32_t i = 1; i <= body.nPgon; ++i) {
        c.header = {API_PgonID, i};
        if (HostGet3DComponent(&c) != NoError)
            return false;
        const API_PgonType pgon = c.pgon;
        c.header = {API_VectID, std::abs(pgon.ivect)};
        if (HostGet3DComponent(&c) != NoError)
            return false;
        API_VectType n = c.vect;
        if (pgon.ivect < 0)
            n = {-n.x, -n.y, -n.z};
        s.normals.push_back(NormalizeVector3D({t[0] * n.x + t[1] * n.y + t[2] * n.z,
                                               t[4] * n.x + t[5] * n.y + t[6] * n.z,
                                               t[8] * n.x + t[9] * n.y + t[10] * n.z}));
        std::vector<int32_t> refs;
        for (int32_t k = pgon.fpedg; k <= pgon.lpedg; ++k) {
            c.header = {API_PedgID, k};
            if (HostGet3DComponent(&c) != NoError)
                return false;
            refs.push_back(c.pedg.pedg);
        }
        s.polygons.push_back(std::move(refs));
    }
    return true;
}

} // namespace

API_Coord3D NormalizeVector3D(const API_Coord3D& v) {
    const double d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (std::fabs(d) > 1e-12)
        return {v.x / d, v.y / d, v.z / d};
    return {1, 0, 0};
}

bool ArcCentreFromChord(const API_Coord& begin, const API_Coord& end, double angle,
                        API_Coord& centre) {
    if (std::fabs(angle) < 1e-5) {
        centre = {0, 0};
        return false;
    }
    if (std::fabs(std::fabs(angle) - kPi) < 1e-5) {
        centre = {(begin.x + end.x) / 2, (begin.y + end.y) / 2};
        return true;
    }
    const double k = 1.0 / std::tan(angle / 2);
    centre = {(begin.x + end.x - (end.y - begin.y) * k) / 2,
              (begin.y + end.y + (end.x - begin.x) * k) / 2};
    return true;
}

bool GetWallComposites(const HostElementRecord& wall, std::vector<WallSkin>& skins) {
    if (wall.header.typeID != API_WallID)
        return true;
    if (wall.wall.modelElemStructureType != API_CompositeStructure) {
        skins.push_back({wall.wall.thickness, 1});
        return true;
    }
    API_Attribute attr{};
    attr.typeID = API_CompWallID;
    attr.index = wall.wall.composite;
    AttributeDefs defs;
    if (HostGetAttribute(&attr) != NoError ||
        HostGetAttributeDefs(API_CompWallID, attr.index, defs.get()) != NoError)
        return false;
    const GSHandle items = defs.get()->cwall_compItems;
    const int64_t room = items == nullptr ? 0 : HostHandleSize(items);
    if (attr.nComps < 0 || room < int64_t(attr.nComps) * int64_t(sizeof(API_CWallComponent)))
        return false;
    const auto* comps = reinterpret_cast<const API_CWallComponent*>(*items);
    for (int16_t i = 0; i < attr.nComps; ++i)
        skins.push_back({comps[i].fillThick, comps[i].flagBits == APICWallComp_Core ? 1 : 0});
    return true;
}

GSErrCode GetWallPolygonData(const HostElementRecord& wall, const API_Polygon& counts,
                             std::vector<double>& data) {
    if (wall.header.typeID != API_WallID)
        return kNotAWall;
    WallMemo memo;
    const GSErrCode err =
        HostGetElementMemo(&wall.header.guid, memo.get(), APIMemoMask_WallPolygon);
    if (err != NoError)
        return err;
    if (memo->coords == nullptr || memo->pends == nullptr)
        return NoError;
    const int64_t nCoords = HostHandleSize(memo->coords) / int64_t(sizeof(API_Coord));
    const int64_t nEnds = HostHandleSize(memo->pends) / int64_t(sizeof(int32_t));
    const int64_t nArcs =
        memo->parcs == nullptr ? 0 : HostHandleSize(memo->parcs) / int64_t(sizeof(API_PolyArc));
    const auto* coords = reinterpret_cast<const API_Coord*>(*memo->coords);
    const auto* ends = reinterpret_cast<const int32_t*>(*memo->pends);
    const auto* arcs =
        memo->parcs == nullptr ? nullptr : reinterpret_cast<const API_PolyArc*>(*memo->parcs);
    std::vector<double> out;
    for (int32_t k = 1; k <= counts.nSubPolys && k < nEnds; ++k) {
        for (int32_t i = ends[k - 1] + 1; i <= ends[k] && i < nCoords; ++i) {
            const API_PolyArc* arc = nullptr;
            for (int64_t a = 0; a < nArcs && arc == nullptr; ++a)
                if (arcs[a].begIndex == i && arcs[a].endIndex == i + 1 && i + 1 < nCoords)
                    arc = &arcs[a];
            const API_Coord p = coords[i];
            if (arc == nullptr) {
                out.insert(out.end(), {0.0, p.x, p.y});
                continue;
            }
            API_Coord c{0, 0};
            Geometry::ArcGetOrigo(&p, &coords[i + 1], arc->arcAngle, &c);
            const double r = std::hypot(p.x - c.x, p.y - c.y);
            out.insert(out.end(), {1.0, p.x, p.y, c.x, c.y, r, arc->arcAngle});
        }
    }
    data.insert(data.end(), out.begin(), out.end());
    return NoError;
}

std::string WriteWallRequest(const WallSnapshot& s, double startDepth, double endDepth) {
    if (s.bodyCount != 1)
        return "{}";
    try {
        picojson::object doc;
        picojson::array vertices, edges, polygons, normals;
        for (const API_Coord3D& v : s.vertices)
            vertices.push_back(Point3(v));
        for (const API_EdgeType& e : s.edges) {
            picojson::object o;
            o["vert1"] = Number(e.vert1);
            o["vert2"] = Number(e.vert2);
            edges.push_back(picojson::value(o));
        }
        for (const auto& p : s.polygons) {
            picojson::array refs;
            for (int32_t r : p)
                refs.push_back(Number(r));
            polygons.push_back(picojson::value(refs));
        }
        for (const API_Coord3D& n : s.normals)
            normals.push_back(Point3(n));
        doc["vertices"] = picojson::value(vertices);
        doc["edges"] = picojson::value(edges);
        doc["polygons"] = picojson::value(polygons);
        doc["normals"] = picojson::value(normals);

        const API_WallType& w = s.wall;
        picojson::object refline;
        refline["start"] = Point2(w.begC);
        refline["end"] = Point2(w.endC);
        doc["refline"] = picojson::value(refline);
        doc["offsetfromoutside"] = Number(w.offsetFromOutside);
        doc["angle"] = Number(w.angle);
        doc["thickness"] = Number(w.thickness);
        doc["flipped"] = picojson::value(w.flipped);
        doc["height"] = Number(w.height);
        doc["slantalpha"] = Number(w.slantAlpha);
        doc["slantbeta"] = Number(w.slantBeta);
        const int32_t type = WallType(w);
        doc["walltype"] = Number(type);
        if (type == 3) {
            API_Coord centre{0, 0};
            // Below 1e-5 the chord rule finds no centre; the exact one still exists.
            if (!ArcCentreFromChord(w.begC, w.endC, w.angle, centre))
                Geometry::ArcGetOrigo(&w.begC, &w.endC, w.angle, &centre);
            doc["origo"] = Point2(centre);
        }
        picojson::array skins;
        for (const WallSkin& k : s.composites) {
            picojson::object o;
            o["thickness"] = Number(k.thickness);
            o["core"] = Number(k.core);
            skins.push_back(picojson::value(o));
        }
        doc["composites"] = picojson::value(skins);
        picojson::array plan;
        for (double d : s.polygon2d)
            plan.push_back(Number(d));
        doc["polygon2d"] = picojson::value(plan);
        doc["startdepth"] = Number(startDepth);
        doc["enddepth"] = Number(endDepth);
        return picojson::value(doc).serialize();
    } catch (const std::exception&) {
        return "{}";
    }
}

std::string& BuildWallGeometryJson(std::string& text, double startDepth, double endDepth,
                                   const API_Guid& wallGuid) {
    text = "{}";
    try {
        HostElementRecord record;
        std::memset(&record, 0, sizeof record);
        record.header.guid = wallGuid;
        if (HostGetElement(&record) != NoError || record.header.typeID != API_WallID)
            return text;
        std::memset(&record, 0, sizeof record);
        record.header.guid = wallGuid;
        if (HostGetElement(&record) != NoError)
            return text;
        WallSnapshot s;
        s.wall = record.wall;
        if (!ReadBody(wallGuid, s))
            return text;
        // Without its skins or plan polygon the wall's layer would be placed
        // on a guess: the wall is not described.
        if (s.bodyCount == 1 &&
            (!GetWallComposites(record, s.composites) ||
             GetWallPolygonData(record, record.wall.poly, s.polygon2d) != NoError))
            return text;
        text = WriteWallRequest(s, startDepth, endDepth);
    } catch (const std::exception&) {
        text = "{}";
    }
    return text;
}
