// Writes geometry requests (wall, slab, roof) from simple element
// descriptions: the body as vertices, edges, signed edge references and
// normals, plus the element's keys. Header only; used by the tests, the
// benchmarks and the fuzz corpus.
#pragma once

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quolix_test {

constexpr double kPi = 3.14159265358979323846;

inline double Degrees(double d) {
    return d * kPi / 180.0;
}

struct P3 {
    double x = 0, y = 0, z = 0;
};
inline P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline P3 operator*(P3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline P3 Cross(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline P3 Unit(P3 a) {
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0 / l) : P3{1, 0, 0};
}

struct P2 {
    double u = 0, v = 0;
};
using Loop2 = std::vector<P2>;
using Loop3 = std::vector<P3>;

inline double SignedArea(const Loop2& loop) {
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const P2& p = loop[i];
        const P2& q = loop[(i + 1) % loop.size()];
        a += p.u * q.v - q.u * p.v;
    }
    return a / 2;
}

inline P3 NewellNormal(const Loop3& loop) {
    P3 n;
    for (size_t i = 0; i < loop.size(); ++i) {
        const P3& p = loop[i];
        const P3& q = loop[(i + 1) % loop.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return Unit(n);
}

// Collects planar faces and writes them as the four body keys.
class BodyWriter {
  public:
    // outline runs counter-clockwise about the outward normal; holes are given
    // in the same sense (the reader runs holes against their references).
    void AddFace(const Loop3& outline, const std::vector<Loop3>& holes = {}) {
        std::vector<double> refs;
        AddLoop(outline, refs);
        for (const Loop3& h : holes) {
            refs.push_back(0);
            AddLoop(h, refs);
        }
        polygons_.push_back(std::move(refs));
        normals_.push_back(NewellNormal(outline));
    }

    void WriteTo(picojson::object& request) const {
        picojson::array vertices, edges, polygons, normals;
        for (const P3& v : vertices_)
            vertices.push_back(Point(v));
        for (const auto& e : edges_) {
            picojson::object o;
            o["vert1"] = picojson::value(double(e.first));
            o["vert2"] = picojson::value(double(e.second));
            edges.push_back(picojson::value(o));
        }
        for (const auto& p : polygons_) {
            picojson::array refs;
            for (double r : p)
                refs.push_back(picojson::value(r));
            polygons.push_back(picojson::value(refs));
        }
        for (const P3& n : normals_)
            normals.push_back(Point(n));
        request["vertices"] = picojson::value(vertices);
        request["edges"] = picojson::value(edges);
        request["polygons"] = picojson::value(polygons);
        request["normals"] = picojson::value(normals);
    }

    const std::vector<P3>& Vertices() const { return vertices_; }

    static picojson::value Point(const P3& p) {
        picojson::object o;
        o["x"] = picojson::value(p.x);
        o["y"] = picojson::value(p.y);
        o["z"] = picojson::value(p.z);
        return picojson::value(o);
    }

  private:
    int Vertex(const P3& p) {
        for (size_t i = 0; i < vertices_.size(); ++i) {
            const P3 d = vertices_[i] - p;
            if (std::sqrt(Dot(d, d)) < 1e-9)
                return int(i) + 1;
        }
        vertices_.push_back(p);
        return int(vertices_.size());
    }

    // Signed 1-based reference of the edge a -> b.
    int Edge(int a, int b) {
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (edges_[i] == std::make_pair(a, b))
                return int(i) + 1;
            if (edges_[i] == std::make_pair(b, a))
                return -(int(i) + 1);
        }
        edges_.emplace_back(a, b);
        return int(edges_.size());
    }

    void AddLoop(const Loop3& loop, std::vector<double>& refs) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const int a = Vertex(loop[i]);
            const int b = Vertex(loop[(i + 1) % loop.size()]);
            refs.push_back(Edge(a, b));
        }
    }

    std::vector<P3> vertices_;
    std::vector<std::pair<int, int>> edges_;
    std::vector<std::vector<double>> polygons_;
    std::vector<P3> normals_;
};

// A flat profile (outline and holes in the (u, v) plane) mapped into space
// and swept along extrusion: the faces of the prism, oriented outwards.
template <class Map>
void AddPrism(BodyWriter& body, Loop2 outer, std::vector<Loop2> holes, Map map, P3 extrusion) {
    if (SignedArea(outer) < 0)
        std::reverse(outer.begin(), outer.end());
    for (Loop2& h : holes)
        if (SignedArea(h) > 0)
            std::reverse(h.begin(), h.end());

    auto side = [&](const Loop2& loop) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
            const P3 a0 = map(a.u, a.v), b0 = map(b.u, b.v);
            Loop3 quad{a0, b0, b0 + extrusion, a0 + extrusion};
            // The solid lies left of a -> b; outwards is its right.
            const double du = b.u - a.u, dv = b.v - a.v;
            const P3 right = map(a.u + dv * 1e-3, a.v - du * 1e-3) - a0;
            if (Dot(NewellNormal(quad), right) < 0)
                std::reverse(quad.begin(), quad.end());
            body.AddFace(quad);
        }
    };
    side(outer);
    for (const Loop2& h : holes)
        side(h);

    auto cap = [&](const P3& offset, bool facesAlong) {
        auto place = [&](const Loop2& loop) {
            Loop3 l;
            for (const P2& p : loop)
                l.push_back(map(p.u, p.v) + offset);
            return l;
        };
        Loop3 outline = place(outer);
        std::vector<Loop3> hs;
        for (Loop2 h : holes) {
            std::reverse(h.begin(), h.end()); // same sense as the outline
            hs.push_back(place(h));
        }
        const bool along = Dot(NewellNormal(outline), extrusion) > 0;
        if (along != facesAlong) {
            std::reverse(outline.begin(), outline.end());
            for (Loop3& h : hs)
                std::reverse(h.begin(), h.end());
        }
        body.AddFace(outline, hs);
    };
    cap(P3{}, false);
    cap(extrusion, true);
}

inline Loop2 Rect(double u0, double v0, double u1, double v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

struct Skin {
    double thickness = 0;
    double core = 0;
};

inline picojson::value Composites(const std::vector<Skin>& skins) {
    picojson::array a;
    for (const Skin& s : skins) {
        picojson::object o;
        o["thickness"] = picojson::value(s.thickness);
        o["core"] = picojson::value(s.core);
        a.push_back(picojson::value(o));
    }
    return picojson::value(a);
}

inline picojson::value PlanPoint(double x, double y) {
    picojson::object o;
    o["x"] = picojson::value(x);
    o["y"] = picojson::value(y);
    return picojson::value(o);
}

inline picojson::value Line(P2 a, P2 b) {
    picojson::object o;
    o["start"] = PlanPoint(a.u, a.v);
    o["end"] = PlanPoint(b.u, b.v);
    return picojson::value(o);
}

struct Opening {
    double u0 = 0, z0 = 0, u1 = 0, z1 = 0; // along the wall from its start, and up
};

// A straight wall from start along direction (radians in plan): a box, or
// leaning towards its outside face when slant < pi/2.
struct StraightWall {
    P2 start{0, 0};
    double direction = 0;
    double length = 5, thickness = 0.3, height = 3, baseZ = 0;
    double slant = kPi / 2;
    bool flipped = false;
    double offsetFromOutside = 0;
    std::vector<Opening> openings;
    double startDepth = -1, endDepth = -1;
    std::vector<Skin> composites{{0.05, 0}, {0.2, 1}, {0.05, 0}};
    double wallType = 0;
    // When set: the body is this plan outline raised by height (slant unused).
    std::optional<Loop2> plan;
};

inline P3 WallNormal(const StraightWall& w) {
    const P3 O{std::cos(w.direction), std::sin(w.direction), 0};
    return w.flipped ? P3{-O.y, O.x, 0} : P3{O.y, -O.x, 0};
}

inline picojson::object WallRequestObject(const StraightWall& w) {
    const P3 S{w.start.u, w.start.v, w.baseZ};
    const P3 O{std::cos(w.direction), std::sin(w.direction), 0};
    const P3 n = WallNormal(w);
    const double k = std::sin(w.slant);
    const double lean = std::cos(w.slant) / k;
    auto map = [&](double u, double z) {
        return S + O * u - n * w.offsetFromOutside - n * (z * lean) + P3{0, 0, z};
    };
    std::vector<Loop2> holes;
    for (const Opening& o : w.openings)
        holes.push_back(Rect(o.u0, o.z0, o.u1, o.z1));
    BodyWriter body;
    if (w.plan)
        AddPrism(
            body, *w.plan, {},
            [&](double x, double y) {
                return P3{x, y, w.baseZ};
            },
            P3{0, 0, w.height});
    else
        AddPrism(body, Rect(0, 0, w.length, w.height), holes, map, n * (w.thickness / k));

    picojson::object r;
    body.WriteTo(r);
    r["refline"] = Line(w.start, {w.start.u + O.x * w.length, w.start.v + O.y * w.length});
    r["offsetfromoutside"] = picojson::value(w.offsetFromOutside);
    r["angle"] = picojson::value(0.0);
    r["thickness"] = picojson::value(w.thickness);
    r["flipped"] = picojson::value(w.flipped);
    r["height"] = picojson::value(w.height);
    r["slantalpha"] = picojson::value(w.slant);
    r["slantbeta"] = picojson::value(w.slant);
    r["walltype"] = picojson::value(w.wallType);
    r["composites"] = Composites(w.composites);
    picojson::array plan;
    const P3 corners[4] = {S - n * w.offsetFromOutside, S - n * w.offsetFromOutside + O * w.length,
                           S + n * (w.thickness - w.offsetFromOutside) + O * w.length,
                           S + n * (w.thickness - w.offsetFromOutside)};
    for (int i = 0; i <= 4; ++i) {
        plan.push_back(picojson::value(0.0));
        plan.push_back(picojson::value(corners[i % 4].x));
        plan.push_back(picojson::value(corners[i % 4].y));
    }
    r["polygon2d"] = picojson::value(plan);
    r["startdepth"] = picojson::value(w.startDepth);
    r["enddepth"] = picojson::value(w.endDepth);
    r["internal"] = picojson::value(false);
    return r;
}

// An opening of a curved wall: through the facets i0 .. i1 - 1, from z0 to
// z1 above the base.
struct ArcOpening {
    int i0 = 0, i1 = 0;
    double z0 = 0, z1 = 0;
};

// A curved wall about centre from startAngle to endAngle (counter-clockwise,
// clockwise when endAngle is the smaller), its outside face on radius, made
// of facets planar strips.
struct CurvedWall {
    P2 centre{0, 0};
    double radius = 5, thickness = 0.3, height = 3, baseZ = 0;
    double startAngle = 0, endAngle = kPi / 2;
    int facets = 36;
    double startDepth = 0.05, endDepth = 0.25;
    std::vector<Skin> composites{{0.3, 1}};
    // Mitre of the start face (radians from radial, turned about the inside
    // corner away from the wall): the outside face runs on along its first
    // facet past the start, so that its corner leaves the radius. Not with
    // openings.
    double startMitre = 0;
    std::vector<ArcOpening> openings;
};

inline P2 OnArc(const CurvedWall& w, double radius, double angle) {
    return {w.centre.u + radius * std::cos(angle), w.centre.v + radius * std::sin(angle)};
}

inline Loop3 FacingAlong(Loop3 loop, P3 outward) {
    if (Dot(NewellNormal(loop), outward) < 0)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

// The faceted body strip by strip, with the openings cut through it. Facets
// next to an opening carry its corners on their edges, as sewn bodies must.
inline void AddCurvedBodyWithOpenings(BodyWriter& body, const CurvedWall& w) {
    const double inner = w.radius - w.thickness;
    const double step = (w.endAngle - w.startAngle) / w.facets;
    const double turn = step > 0 ? 1.0 : -1.0;
    auto at = [&](double radius, int i, double z) {
        const P2 p = OnArc(w, radius, w.startAngle + i * step);
        return P3{p.u, p.v, w.baseZ + z};
    };
    auto radial = [&](double angle) { return P3{std::cos(angle), std::sin(angle), 0}; };
    auto openingAt = [&](int i) -> const ArcOpening* {
        for (const ArcOpening& o : w.openings)
            if (i >= o.i0 && i < o.i1)
                return &o;
        return nullptr;
    };
    auto breaks = [&](int corner) {
        std::vector<double> z;
        for (const ArcOpening& o : w.openings)
            if (corner == o.i0 || corner == o.i1) {
                if (o.z0 > 0)
                    z.push_back(o.z0);
                z.push_back(o.z1);
            }
        std::sort(z.begin(), z.end());
        return z;
    };
    for (int side = 0; side < 2; ++side) {
        const double radius = side == 0 ? w.radius : inner;
        for (int i = 0; i < w.facets; ++i) {
            const P3 out = radial(w.startAngle + (i + 0.5) * step) * (side == 0 ? 1.0 : -1.0);
            std::vector<std::pair<double, double>> spans;
            if (const ArcOpening* o = openingAt(i)) {
                if (o->z0 > 0)
                    spans.push_back({0, o->z0});
                spans.push_back({o->z1, w.height});
            } else {
                spans.push_back({0, w.height});
            }
            for (const auto& span : spans) {
                Loop3 loop{at(radius, i, span.first), at(radius, i + 1, span.first)};
                for (double z : breaks(i + 1))
                    if (z > span.first && z < span.second)
                        loop.push_back(at(radius, i + 1, z));
                loop.push_back(at(radius, i + 1, span.second));
                loop.push_back(at(radius, i, span.second));
                const std::vector<double> left = breaks(i);
                for (auto it = left.rbegin(); it != left.rend(); ++it)
                    if (*it > span.first && *it < span.second)
                        loop.push_back(at(radius, i, *it));
                body.AddFace(FacingAlong(loop, out));
            }
        }
    }
    // Top and bottom strips between corners from and to, split at doors.
    auto strip = [&](int from, int to, double z) {
        Loop3 loop;
        for (int i = from; i <= to; ++i)
            loop.push_back(at(w.radius, i, z));
        for (int i = to; i >= from; --i)
            loop.push_back(at(inner, i, z));
        return loop;
    };
    const P3 up{0, 0, 1}, down{0, 0, -1};
    body.AddFace(FacingAlong(strip(0, w.facets, w.height), up));
    int from = 0;
    for (const ArcOpening& o : w.openings)
        if (o.z0 <= 0) {
            body.AddFace(FacingAlong(strip(from, o.i0, 0), down));
            from = o.i1;
        }
    body.AddFace(FacingAlong(strip(from, w.facets, 0), down));
    auto tangent = [&](int i) {
        const double a = w.startAngle + i * step;
        return P3{-std::sin(a), std::cos(a), 0} * turn;
    };
    auto end = [&](int i, double z0, double z1, P3 out) {
        body.AddFace(FacingAlong(
            {at(w.radius, i, z0), at(inner, i, z0), at(inner, i, z1), at(w.radius, i, z1)}, out));
    };
    end(0, 0, w.height, tangent(0) * -1.0);
    end(w.facets, 0, w.height, tangent(w.facets));
    for (const ArcOpening& o : w.openings) {
        end(o.i0, o.z0, o.z1, tangent(o.i0));
        end(o.i1, o.z0, o.z1, tangent(o.i1) * -1.0);
        if (o.z0 > 0)
            body.AddFace(FacingAlong(strip(o.i0, o.i1, o.z0), up));
        body.AddFace(FacingAlong(strip(o.i0, o.i1, o.z1), down));
    }
}

inline picojson::object WallRequestObject(const CurvedWall& w) {
    const double inner = w.radius - w.thickness;
    const double step = (w.endAngle - w.startAngle) / w.facets;
    Loop2 plan;
    for (int i = 0; i <= w.facets; ++i)
        plan.push_back(OnArc(w, w.radius, w.startAngle + i * step));
    for (int i = w.facets; i >= 0; --i)
        plan.push_back(OnArc(w, inner, w.startAngle + i * step));
    if (w.startMitre != 0) {
        // The start face from the inside corner to where the first outside
        // facet's line, run on past the start, meets it.
        const double turn = step > 0 ? 1.0 : -1.0;
        const double a = w.startAngle;
        const P2 r{std::cos(a), std::sin(a)}, t{-std::sin(a) * turn, std::cos(a) * turn};
        const P2 pivot = OnArc(w, inner, a);
        const P2 dir{r.u * std::cos(w.startMitre) - t.u * std::sin(w.startMitre),
                     r.v * std::cos(w.startMitre) - t.v * std::sin(w.startMitre)};
        const P2 o0 = plan[0], o1 = plan[1];
        const P2 f{o1.u - o0.u, o1.v - o0.v};
        // pivot + dir s = o0 + f k
        const double det = dir.u * -f.v + f.u * dir.v;
        const double s = ((o0.u - pivot.u) * -f.v + f.u * (o0.v - pivot.v)) / det;
        plan[0] = {pivot.u + dir.u * s, pivot.v + dir.v * s};
    }
    BodyWriter body;
    if (!w.openings.empty())
        AddCurvedBodyWithOpenings(body, w);
    else
        AddPrism(
            body, plan, {},
            [&](double u, double v) {
                return P3{u, v, w.baseZ};
            },
            P3{0, 0, w.height});

    picojson::object r;
    body.WriteTo(r);
    const double sweep = w.endAngle - w.startAngle;
    const P2 o0 = OnArc(w, w.radius, w.startAngle), o1 = OnArc(w, w.radius, w.endAngle);
    const P2 i0 = OnArc(w, inner, w.startAngle), i1 = OnArc(w, inner, w.endAngle);
    r["refline"] = Line(o0, o1);
    r["offsetfromoutside"] = picojson::value(0.0);
    r["angle"] = picojson::value(sweep);
    r["thickness"] = picojson::value(w.thickness);
    r["flipped"] = picojson::value(false);
    r["height"] = picojson::value(w.height);
    r["slantalpha"] = picojson::value(kPi / 2);
    r["slantbeta"] = picojson::value(kPi / 2);
    r["walltype"] = picojson::value(3.0);
    r["origo"] = PlanPoint(w.centre.u, w.centre.v);
    r["composites"] = Composites(w.composites);
    const double records[] = {1,     o0.u,       o0.v,       w.centre.u, w.centre.v, w.radius,
                              sweep, 0,          o1.u,       o1.v,       1,          i1.u,
                              i1.v,  w.centre.u, w.centre.v, inner,      -sweep,     0,
                              i0.u,  i0.v,       0,          o0.u,       o0.v};
    picojson::array polygon2d;
    for (double d : records)
        polygon2d.push_back(picojson::value(d));
    r["polygon2d"] = picojson::value(polygon2d);
    r["startdepth"] = picojson::value(w.startDepth);
    r["enddepth"] = picojson::value(w.endDepth);
    r["internal"] = picojson::value(false);
    return r;
}

// A flat slab: a plan outline with holes, from baseZ up by thickness.
struct Slab {
    Loop2 outline = Rect(0, 0, 10, 4);
    std::vector<Loop2> holes;
    double baseZ = 0, thickness = 0.25;
    double startDepth = -1, endDepth = -1;
};

inline picojson::object SlabRequestObject(const Slab& s) {
    BodyWriter body;
    AddPrism(
        body, s.outline, s.holes,
        [&](double u, double v) {
            return P3{u, v, s.baseZ};
        },
        P3{0, 0, s.thickness});
    picojson::object r;
    body.WriteTo(r);
    r["startdepth"] = picojson::value(s.startDepth);
    r["enddepth"] = picojson::value(s.endDepth);
    return r;
}

// One roof plane: a rectangle of the roof plane (along the baseline and up
// the slope) with holes, its top face lifted by eaveZ above the baseline,
// thickness measured square to the plane.
struct RoofPlane {
    P2 baseStart{0, 0};
    P2 baseEnd{6, 0};
    double pitch = Degrees(30);
    bool possign = true;
    double eaveZ = 0;
    double length = 6, slope = 4, thickness = 0.25;
    std::vector<Loop2> holes;
    // When set: the roof plane's outline (along the baseline and up the slope)
    // instead of the length x slope rectangle; its first corner starts the faces.
    std::optional<Loop2> outline;
    double requestPitch = -1; // the "angle" written; the body's pitch when negative
    double startDepth = -1, endDepth = -1;
};

inline picojson::object RoofRequestObject(const RoofPlane& roof) {
    const P3 Bs{roof.baseStart.u, roof.baseStart.v, 0};
    const P3 O = Unit(P3{roof.baseEnd.u - Bs.x, roof.baseEnd.v - Bs.y, 0});
    const P3 n = roof.possign ? P3{-O.y, O.x, 0} : P3{O.y, -O.x, 0};
    const P3 up = n * std::cos(roof.pitch) + P3{0, 0, std::sin(roof.pitch)};
    const P3 N = Unit(Cross(O, up)) * (roof.possign ? 1.0 : -1.0);
    auto map = [&](double u, double v) { return Bs + P3{0, 0, roof.eaveZ} + O * u + up * v; };
    BodyWriter body;
    AddPrism(body, roof.outline ? *roof.outline : Rect(0, 0, roof.length, roof.slope), roof.holes,
             map, N * -roof.thickness);

    picojson::object r;
    body.WriteTo(r);
    r.erase("normals");
    r["baseline"] = Line(roof.baseStart, roof.baseEnd);
    r["angle"] = picojson::value(roof.requestPitch < 0 ? roof.pitch : roof.requestPitch);
    r["possign"] = picojson::value(roof.possign);
    r["startdepth"] = picojson::value(roof.startDepth);
    r["enddepth"] = picojson::value(roof.endDepth);
    return r;
}

inline std::string Serialise(const picojson::object& request) {
    return picojson::value(request).serialize();
}

inline std::string WallRequest(const StraightWall& w) {
    return Serialise(WallRequestObject(w));
}
inline std::string WallRequest(const CurvedWall& w) {
    return Serialise(WallRequestObject(w));
}
inline std::string SlabRequest(const Slab& s) {
    return Serialise(SlabRequestObject(s));
}
inline std::string RoofRequest(const RoofPlane& r) {
    return Serialise(RoofRequestObject(r));
}

} // namespace quolix_test
