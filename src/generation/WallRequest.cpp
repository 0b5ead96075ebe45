/*
 * Gathers a wall's description from the host and writes it as compact JSON request text.
 * ReadWallRequest fills a WallSnapshot with the wall record, its single 3D body moved into plan
 * coordinates, its skins and its plan polygon. MakeWallRequest adds the wall type and, for a
 * curved wall, the arc centre. IsDescribed checks that the body count is one and every number
 * written is finite. Write then emits the keys in byte order through JsonText. WriteWallRequest
 * answers "{}" for a wall that is not described, while WritePolygonRequest skips that check and
 * adds "internal".
 */
#include "generation/WallRequest.h"

#include "Geometry/Arc2D.h"
#include "generation/CountedMemoPolygon.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr GSErrCode kNotAWall = -7003;

// Compact JSON text as the request is written: keys are written by the
// caller in byte order, numbers as picojson writes them. The bytes go
// straight into the string's room; a body repeats few distinct numbers, so
// each number's text is kept in a small cache for the request.
class JsonText {
  public:
    // The string is sized up front and filled in place. used_ counts the bytes written, and Take
    // trims to it before handing the string over.
    explicit JsonText(std::size_t reserve) : text_(reserve, '\0') {}
    std::string Take() {
        text_.resize(used_);
        return std::move(text_);
    }

    void Raw(const char* s) { Append(s, std::strlen(s)); }
    void Char(char c) {
        *Room(1) = c;
        ++used_;
    }
    // "key": (with the comma before every key but an object's first)
    void Key(const char* key, bool first = false) {
        const std::size_t n = std::strlen(key);
        // Four extra bytes: the comma, the two quotes and the colon.
        char* p = Room(n + 4);
        if (!first)
            *p++ = ',';
        *p++ = '"';
        std::memcpy(p, key, n);
        p += n;
        *p++ = '"';
        *p++ = ':';
        used_ = static_cast<std::size_t>(p - text_.data());
    }
    // Whole numbers below 2^53 without a fraction ("%.f"), others with 17
    // significant digits ("%.17g"); throws std::overflow_error for a number
    // that is not finite.
    void Number(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        // The value's bits, multiplied by a fixed constant, keep their top 6 bits as one of 64
        // slots. A slot holds the last number stored there, and a number with other bits
        // overwrites it.
        CachedNumber& c = cache_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
        if (c.length == 0 || c.bits != bits) {
            // Checked only on a cache miss. The throw comes before the slot is filled, so a value
            // that is not finite is never cached.
            if (!std::isfinite(v))
                throw std::overflow_error("");
            double whole = 0;
            std::to_chars_result r;
            // Examples: 3.0 gives "3", -0.0 gives "-0", and 0.1 takes the 17-digit path as
            // "0.10000000000000001".
            if (std::fabs(v) < 9007199254740992.0 && std::modf(v, &whole) == 0) {
                // The integer's digits; "-0" keeps its sign as "%.f" does.
                char* p = c.text;
                if (std::signbit(v))
                    *p++ = '-';
                r = std::to_chars(p, c.text + sizeof c.text, static_cast<int64_t>(std::fabs(v)));
            } else
                r = std::to_chars(c.text, c.text + sizeof c.text, v, std::chars_format::general,
                                  17);
            c.bits = bits;
            // The text never reaches 31 bytes, so the length fits in a uint8_t.
            c.length = static_cast<uint8_t>(r.ptr - c.text);
        }
        Append(c.text, c.length);
    }
    void Whole(int32_t v) {
        // Sixteen bytes are more than an int32_t's longest text, "-2147483648".
        char* p = Room(16);
        used_ = static_cast<std::size_t>(std::to_chars(p, p + 16, v).ptr - text_.data());
    }
    void Bool(bool v) { Raw(v ? "true" : "false"); }
    void Point2(const API_Coord& c) {
        Char('{');
        Key("x", true), Number(c.x);
        Key("y"), Number(c.y);
        Char('}');
    }
    void Point3(const API_Coord3D& c) {
        Char('{');
        Key("x", true), Number(c.x);
        Key("y"), Number(c.y);
        Key("z"), Number(c.z);
        Char('}');
    }

  private:
    static constexpr int kCacheBits = 6;
    struct CachedNumber {
        uint64_t bits = 0;
        uint8_t length = 0; // 0: empty
        char text[31];      // "%.17g" takes at most 24 bytes
    };

    // Room for n more bytes at the end of what is written.
    char* Room(std::size_t n) {
        // The buffer grows to at least double its size, so repeated writes are amortised. New
        // bytes are zeros that are either overwritten or trimmed by Take.
        if (used_ + n > text_.size())
            text_.resize(std::max(2 * text_.size(), used_ + n));
        return &text_[used_];
    }
    void Append(const char* s, std::size_t n) {
        std::memcpy(Room(n), s, n);
        used_ += n;
    }

    std::string text_;
    std::size_t used_ = 0;
    CachedNumber cache_[1 << kCacheBits];
};

// Answers 3 for an arc angle beyond 1e-6, the type itself for trapezoid or polygon walls, and 0
// for any other wall.
int32_t WallType(const API_WallType& w) {
    if (std::fabs(w.angle) > 1e-6) // a NaN angle is not greater
        return 3;
    if (w.type == APIWtyp_Trapez || w.type == APIWtyp_Poly)
        return w.type;
    return 0;
}

// The wall's single body in plan coordinates; false when the 3D model
// cannot be read or is not exactly one body.
bool ReadBody(const API_Guid& guid, WallSnapshot& s) {
    Host3DInfoRecord info{};
    API_Coord offset{0, 0};
    if (HostGetElement3DInfo(&guid, &info) != NoError)
        return false;
    // With more than one body, this returns true with nothing read; callers refuse any bodyCount
    // other than 1.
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
    // tmx is read as three rows of four. Each vertex goes through the rows' first three entries
    // plus the fourth as a shift, then the plan offset is added to x and y only.
    const double* t = body.tmx;
    // Room for the counts the body gives, within reason; the reads decide.
    const auto reserve = [](auto& v, int64_t n) {
        // A count outside 1..65536 reserves nothing; the reads still push every element.
        if (n > 0 && n <= (1 << 16))
            v.reserve(static_cast<std::size_t>(n));
    };
    reserve(s.vertices, body.nVert);
    reserve(s.edges, body.nEdge);
    reserve(s.normals, body.nPgon);
    reserve(s.polygons, body.nPgon);
    // The host's component indices start at 1.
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
        // A negative ivect names the same vector turned round, so the normal is negated.
        c.header = {API_VectID, std::abs(pgon.ivect)};
        if (HostGet3DComponent(&c) != NoError)
            return false;
        API_VectType n = c.vect;
        if (pgon.ivect < 0)
            n = {-n.x, -n.y, -n.z};
        // Normals use only the matrix's first three columns, with no shift, and are normalised
        // again.
        s.normals.push_back(NormalizeVector3D({t[0] * n.x + t[1] * n.y + t[2] * n.z,
                                               t[4] * n.x + t[5] * n.y + t[6] * n.z,
                                               t[8] * n.x + t[9] * n.y + t[10] * n.z}));
        std::vector<int32_t> refs;
        // 64-bit arithmetic keeps lpedg - fpedg + 1 from overflowing int32_t.
        reserve(refs, int64_t{pgon.lpedg} - pgon.fpedg + 1);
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
    // A vector of length 1e-12 or less gives (1, 0, 0) instead of dividing by almost zero.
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
    // The centre is the chord's midpoint moved along the chord's left normal by cot(angle/2) times
    // half the chord. Example: begin (0,0), end (2,0) and angle pi/2 give k = 1 and centre (1,1).
    const double k = 1.0 / std::tan(angle / 2);
    centre = {(begin.x + end.x - (end.y - begin.y) * k) / 2,
              (begin.y + end.y + (end.x - begin.x) * k) / 2};
    return true;
}

bool GetWallComposites(const HostElementRecord& wall, std::vector<WallSkin>& skins) {
    // An element that is not a wall adds no skins and still answers true.
    if (wall.header.typeID != API_WallID)
        return true;
    if (wall.wall.modelElemStructureType != API_CompositeStructure) {
        // A wall that is not composite is one core skin of the wall's thickness.
        skins.push_back({wall.wall.thickness, 1});
        return true;
    }
    API_Attribute attr{};
    attr.typeID = API_CompWallID;
    attr.index = wall.wall.composite;
    HostAttributeDefsOwner defs;
    if (HostGetAttribute(&attr) != NoError ||
        HostGetAttributeDefs(API_CompWallID, attr.index, defs.Get()) != NoError)
        return false;
    const GSHandle items = defs.Get()->cwall_compItems;
    // nComps components are read from the handle only when it holds that many bytes; a smaller or
    // missing handle answers false.
    const int64_t room = items == nullptr ? 0 : HostHandleSize(items);
    if (attr.nComps < 0 || room < int64_t(attr.nComps) * int64_t(sizeof(API_CWallComponent)))
        return false;
    const auto* comps = reinterpret_cast<const API_CWallComponent*>(*items);
    for (int16_t i = 0; i < attr.nComps; ++i)
        skins.push_back({comps[i].fillThick, comps[i].flagBits == APICWallComp_Core ? 1 : 0});
    return true;
}

// Flattens the plan polygon vertex by vertex. A straight vertex gives {0, x, y}; a vertex that
// starts an arc gives {1, x, y, centre x, centre y, radius, angle}.
GSErrCode GetWallPolygonData(const HostElementRecord& wall, const API_Polygon& counts,
                             std::vector<double>& data) {
    if (wall.header.typeID != API_WallID)
        return kNotAWall;
    HostMemo memo;
    const GSErrCode err =
        HostGetElementMemo(&wall.header.guid, memo.Get(), APIMemoMask_WallPolygon);
    if (err != NoError)
        return err;
    CountedMemoPolygon read;
    if (!ReadCountedMemoPolygon(*memo, counts, &read))
        return APIERR_BADPARS;
    const API_Coord* coords = read.coords;
    const int32_t* ends = read.ends;
    std::vector<double> out;
    for (int32_t k = 1; k <= read.nContours; ++k) {
        // Contour k holds the vertices after ends[k-1] up to ends[k]. Example: ends {0, 5} give
        // vertices 1 to 5.
        for (int32_t i = ends[k - 1] + 1; i <= ends[k]; ++i) {
            const PolyArcRec* arc = nullptr;
            // The first arc running from i to i + 1 is used; the other arcs are not searched.
            for (int32_t a = 0; a < read.nArcs && arc == nullptr; ++a)
                if (read.arcs[a].begIndex == i && read.arcs[a].endIndex == i + 1 &&
                    i + 1 <= read.nCoords)
                    arc = &read.arcs[a];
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
    // Appended only when every vertex has been read; earlier contents of data stay in place.
    data.insert(data.end(), out.begin(), out.end());
    return NoError;
}

namespace {

bool Finite(const API_Coord& c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
}

bool Finite(const API_Coord3D& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

// The text of a described request; "internal" only when withInternal.
std::string Write(const WallRequest& r, double startDepth, double endDepth, bool withInternal) {
    const WallSnapshot& s = r.snapshot;
    const API_WallType& w = s.wall;
    // Only a first size for the text; JsonText still grows when the estimate is short.
    JsonText t(96 * (s.vertices.size() + s.normals.size()) + 32 * s.edges.size() +
               24 * s.polygon2d.size() + 512);
    t.Char('{');
    t.Key("angle", true), t.Number(w.angle);
    t.Key("composites"), t.Char('[');
    for (std::size_t i = 0; i < s.composites.size(); ++i) {
        t.Raw(i == 0 ? "{" : ",{");
        t.Key("core", true), t.Whole(s.composites[i].core);
        t.Key("thickness"), t.Number(s.composites[i].thickness);
        t.Char('}');
    }
    t.Char(']');
    t.Key("edges"), t.Char('[');
    for (std::size_t i = 0; i < s.edges.size(); ++i) {
        t.Raw(i == 0 ? "{" : ",{");
        t.Key("vert1", true), t.Whole(s.edges[i].vert1);
        t.Key("vert2"), t.Whole(s.edges[i].vert2);
        t.Char('}');
    }
    t.Char(']');
    t.Key("enddepth"), t.Number(endDepth);
    t.Key("flipped"), t.Bool(w.flipped);
    t.Key("height"), t.Number(w.height);
    // "internal" sits between "height" and "normals" to keep the keys in byte order.
    if (withInternal)
        t.Key("internal"), t.Bool(false);
    t.Key("normals"), t.Char('[');
    for (std::size_t i = 0; i < s.normals.size(); ++i) {
        if (i > 0)
            t.Char(',');
        t.Point3(s.normals[i]);
    }
    t.Char(']');
    t.Key("offsetfromoutside"), t.Number(w.offsetFromOutside);
    // origo is written only for a curved wall, whose centre MakeWallRequest found.
    if (r.wallType == 3)
        t.Key("origo"), t.Point2(r.origo);
    t.Key("polygon2d"), t.Char('[');
    for (std::size_t i = 0; i < s.polygon2d.size(); ++i) {
        if (i > 0)
            t.Char(',');
        t.Number(s.polygon2d[i]);
    }
    t.Char(']');
    t.Key("polygons"), t.Char('[');
    for (std::size_t i = 0; i < s.polygons.size(); ++i) {
        t.Raw(i == 0 ? "[" : ",[");
        for (std::size_t k = 0; k < s.polygons[i].size(); ++k) {
            if (k > 0)
                t.Char(',');
            t.Whole(s.polygons[i][k]);
        }
        t.Char(']');
    }
    t.Char(']');
    t.Key("refline"), t.Char('{');
    t.Key("end", true), t.Point2(w.endC);
    t.Key("start"), t.Point2(w.begC);
    t.Char('}');
    t.Key("slantalpha"), t.Number(w.slantAlpha);
    t.Key("slantbeta"), t.Number(w.slantBeta);
    t.Key("startdepth"), t.Number(startDepth);
    t.Key("thickness"), t.Number(w.thickness);
    t.Key("vertices"), t.Char('[');
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
        if (i > 0)
            t.Char(',');
        t.Point3(s.vertices[i]);
    }
    t.Char(']');
    t.Key("walltype"), t.Whole(r.wallType);
    t.Char('}');
    return t.Take();
}

} // namespace

WallRequest MakeWallRequest(WallSnapshot snapshot) {
    WallRequest r;
    r.snapshot = std::move(snapshot);
    const API_WallType& w = r.snapshot.wall;
    r.wallType = WallType(w);
    if (r.wallType == 3) {
        // Below 1e-5 the chord rule finds no centre; the exact one still exists.
        if (!ArcCentreFromChord(w.begC, w.endC, w.angle, r.origo))
            Geometry::ArcGetOrigo(&w.begC, &w.endC, w.angle, &r.origo);
    }
    return r;
}

bool IsDescribed(const WallRequest& r) {
    const WallSnapshot& s = r.snapshot;
    const API_WallType& w = s.wall;
    if (s.bodyCount != 1)
        return false;
    // Only values written with Number are checked; the whole-number fields cannot be infinite.
    for (const double v :
         {w.angle, w.height, w.offsetFromOutside, w.slantAlpha, w.slantBeta, w.thickness})
        if (!std::isfinite(v))
            return false;
    if (!Finite(w.begC) || !Finite(w.endC) || (r.wallType == 3 && !Finite(r.origo)))
        return false;
    for (const API_Coord3D& v : s.vertices)
        if (!Finite(v))
            return false;
    for (const API_Coord3D& n : s.normals)
        if (!Finite(n))
            return false;
    for (const WallSkin& k : s.composites)
        if (!std::isfinite(k.thickness))
            return false;
    for (const double d : s.polygon2d)
        if (!std::isfinite(d))
            return false;
    return true;
}

std::string WriteWallRequest(const WallRequest& request, double startDepth, double endDepth) {
    // A wall that is not described, or a depth that is not finite, gives "{}" instead of throwing.
    if (!IsDescribed(request) || !std::isfinite(startDepth) || !std::isfinite(endDepth))
        return "{}";
    return Write(request, startDepth, endDepth, false);
}

std::string WriteWallRequest(const WallSnapshot& wall, double startDepth, double endDepth) {
    return WriteWallRequest(MakeWallRequest(wall), startDepth, endDepth);
}

std::string WritePolygonRequest(const WallRequest& request, double startDepth, double endDepth) {
    // Not checked first, so a number that is not finite makes Number throw std::overflow_error.
    return Write(request, startDepth, endDepth, true);
}

bool ReadWallRequest(const API_Guid& wallGuid, WallRequest* request) {
    // Any std::exception from the host reads or the writes answers false.
    try {
        HostElementRecord record;
        if (ReadElement(wallGuid, &record) != NoError || record.header.typeID != API_WallID)
            return false;
        if (ReadElement(wallGuid, &record) != NoError)
            return false;
        WallSnapshot s;
        s.wall = record.wall;
        if (!ReadBody(wallGuid, s) || s.bodyCount != 1)
            return false;
        // Without its skins or plan polygon the wall's layer would be placed
        // on a guess: the wall is not described.
        if (!GetWallComposites(record, s.composites) ||
            GetWallPolygonData(record, record.wall.poly, s.polygon2d) != NoError)
            return false;
        *request = MakeWallRequest(std::move(s));
        // request is filled even when the answer is false.
        return IsDescribed(*request);
    } catch (const std::exception&) {
        return false;
    }
}

std::string& BuildWallGeometryJson(std::string& text, double startDepth, double endDepth,
                                   const API_Guid& wallGuid) {
    WallRequest request;
    // text is also returned, so the call can be used inside an expression.
    text = ReadWallRequest(wallGuid, &request) ? WriteWallRequest(request, startDepth, endDepth)
                                               : std::string("{}");
    return text;
}
