// Random wall bodies and layer bands built the way the geometry library builds
// them: bodies are sewn from planar faces, bands are extruded outlines. Fixed
// seeds give the same cases on every run and platform.
#pragma once

#include "../common/PortableRandom.h"
#include "SolidShapes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace wallcases {

using sgshapes::Loop;
using sgshapes::Polygon;

struct P2 {
    double u, v;
};
using Loop2 = std::vector<P2>;

// Portable generator: the same numbers with every standard library.
using Random = testcommon::PortableRandom;

using sgshapes::SolidSpec;

struct WallCase {
    std::string name;
    SolidSpec body;
    SolidSpec band;
    sgCMatrix placement;
};

inline double SignedArea(const Loop2& loop) {
    double a = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const P2& p = loop[i];
        const P2& q = loop[(i + 1) % loop.size()];
        a += p.u * q.v - q.u * p.v;
    }
    return a / 2;
}

inline SG_POINT Newell(const Loop& loop) {
    SG_POINT n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const SG_POINT& p = loop[i];
        const SG_POINT& q = loop[(i + 1) % loop.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

// A flat profile (outline and holes) mapped into space and swept along
// extrusion: the prism's faces, oriented outwards.
template <class Map>
std::vector<Polygon> PrismFaces(Loop2 outer, std::vector<Loop2> holes, Map map, SG_POINT ext) {
    if (SignedArea(outer) < 0)
        std::reverse(outer.begin(), outer.end());
    for (Loop2& h : holes)
        if (SignedArea(h) > 0)
            std::reverse(h.begin(), h.end());
    std::vector<Polygon> faces;
    auto side = [&](const Loop2& loop) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
            const SG_POINT a0 = map(a.u, a.v), b0 = map(b.u, b.v);
            Loop quad{a0, b0, b0 + ext, a0 + ext};
            const double du = b.u - a.u, dv = b.v - a.v;
            const SG_POINT right = map(a.u + dv * 1e-3, a.v - du * 1e-3) - a0;
            if (sgSpaceMath::VectorsScalarMult(Newell(quad), right) < 0)
                std::reverse(quad.begin(), quad.end());
            faces.push_back({quad});
        }
    };
    side(outer);
    for (const Loop2& h : holes)
        side(h);
    auto cap = [&](const SG_POINT& offset, bool facesAlong) {
        auto place = [&](const Loop2& loop) {
            Loop l;
            for (const P2& p : loop)
                l.push_back(map(p.u, p.v) + offset);
            return l;
        };
        Polygon poly{place(outer)};
        for (Loop2 h : holes) {
            std::reverse(h.begin(), h.end());
            poly.push_back(place(h));
        }
        if ((sgSpaceMath::VectorsScalarMult(Newell(poly[0]), ext) > 0) != facesAlong)
            for (Loop& l : poly)
                std::reverse(l.begin(), l.end());
        faces.push_back(poly);
    };
    cap({0, 0, 0}, false);
    cap(ext, true);
    return faces;
}

inline Loop2 Rect(double u0, double v0, double u1, double v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

struct Box2 {
    double u0, v0, u1, v1;
};

// The wall's face outline: a rectangle with openings. An opening that reaches
// an edge of the rectangle becomes a notch of the outline (a door, a recess
// at the top); the others become holes.
inline void Elevation(double length, double height, const std::vector<Box2>& openings,
                      Loop2& outline, std::vector<Loop2>& holes) {
    std::vector<Box2> bottom, top;
    for (const Box2& o : openings) {
        if (o.v0 <= 0.0)
            bottom.push_back(o);
        else if (o.v1 >= height)
            top.push_back(o);
        else
            holes.push_back(Rect(o.u0, o.v0, o.u1, o.v1));
    }
    std::sort(bottom.begin(), bottom.end(),
              [](const Box2& a, const Box2& b) { return a.u0 < b.u0; });
    std::sort(top.begin(), top.end(), [](const Box2& a, const Box2& b) { return a.u0 > b.u0; });
    // Notches at a corner replace it.
    outline.clear();
    if (bottom.empty() || bottom.front().u0 > 0.0)
        outline.push_back({0, 0});
    for (const Box2& o : bottom) {
        if (o.u0 > 0.0) {
            outline.push_back({o.u0, 0});
            outline.push_back({o.u0, o.v1});
        } else {
            outline.push_back({0, o.v1});
        }
        if (o.u1 < length) {
            outline.push_back({o.u1, o.v1});
            outline.push_back({o.u1, 0});
        } else {
            outline.push_back({length, o.v1});
        }
    }
    if (bottom.empty() || bottom.back().u1 < length)
        outline.push_back({length, 0});
    if (top.empty() || top.front().u1 < length)
        outline.push_back({length, height});
    for (const Box2& o : top) {
        if (o.u1 < length) {
            outline.push_back({o.u1, height});
            outline.push_back({o.u1, o.v0});
        } else {
            outline.push_back({length, o.v0});
        }
        if (o.u0 > 0.0) {
            outline.push_back({o.u0, o.v0});
            outline.push_back({o.u0, height});
        } else {
            outline.push_back({0, o.v0});
        }
    }
    if (top.empty() || top.back().u0 > 0.0)
        outline.push_back({0, height});
}

// Random placement: none, or turned about a random axis and moved far away.
inline sgCMatrix RandomPlacement(Random& rnd, std::string& name) {
    sgCMatrix m;
    if (rnd.Chance(0.5)) {
        name += "_atOrigin";
        return m;
    }
    SG_POINT axis{rnd.Uniform(-1, 1), rnd.Uniform(-1, 1), rnd.Uniform(-1, 1)};
    if (!sgSpaceMath::NormalVector(axis))
        axis = {0, 0, 1};
    if (rnd.Chance(0.5))
        axis = {0, 0, 1}; // turned in plan only, as real walls are
    m.Rotate({rnd.Uniform(-5, 5), rnd.Uniform(-5, 5), 0}, axis, rnd.Uniform(-M_PI, M_PI));
    const double far = rnd.Chance(0.5) ? 1e5 : 1e3;
    m.Translate({rnd.Uniform(-far, far), rnd.Uniform(-far, far), rnd.Uniform(-far / 10, far / 10)});
    name += "_placed";
    return m;
}

// The straight band: a slab between depths q and r from the outside face of
// a wall whose reference line runs from s to e, leaning by slant a, extruded
// one unit past the wall's base and top.
inline SolidSpec StraightBand(P2 s, P2 e, bool flipped, double f, double q, double r, double a,
                              double h) {
    const double len = std::hypot(e.u - s.u, e.v - s.v);
    const SG_POINT O{(e.u - s.u) / len, (e.v - s.v) / len, 0};
    const SG_POINT n = flipped ? SG_POINT{-O.y, O.x, 0} : SG_POINT{O.y, -O.x, 0};
    const double k = std::sin(a);
    const SG_POINT S{s.u, s.v, 0}, E{e.u, e.v, 0};
    const SG_POINT shift = n * std::cos(a) + SG_POINT{0, 0, -std::sin(a)};
    SolidSpec band;
    band.base = {S - O - n * f + n * (q / k) + shift, S - O - n * f + n * (r / k) + shift,
                 E + O - n * f + n * (r / k) + shift, E + O - n * f + n * (q / k) + shift};
    const SG_POINT u = SG_POINT{0, 0, std::sin(a)} - n * std::cos(a);
    band.vec = u * (h / std::sin(a) + 2.0);
    return band;
}

struct Straight {
    P2 start{0, 0};
    double direction = 0, length = 5, thickness = 0.3, height = 3, slant = M_PI / 2;
    bool flipped = false;
    double offset = 0;
    std::vector<Box2> openings;
    // Every opening a hole of the whole face, also one on the outline (as
    // hosts write doors), instead of a notch.
    bool openingsAsHoles = false;
};

inline std::vector<Polygon> StraightBody(const Straight& w) {
    const SG_POINT S{w.start.u, w.start.v, 0};
    const SG_POINT O{std::cos(w.direction), std::sin(w.direction), 0};
    const SG_POINT n = w.flipped ? SG_POINT{-O.y, O.x, 0} : SG_POINT{O.y, -O.x, 0};
    const double k = std::sin(w.slant), lean = std::cos(w.slant) / k;
    auto map = [&](double u, double z) {
        return S + O * u - n * w.offset - n * (z * lean) + SG_POINT{0, 0, z};
    };
    Loop2 outline;
    std::vector<Loop2> holes;
    if (w.openingsAsHoles) {
        outline = Rect(0, 0, w.length, w.height);
        for (const Box2& o : w.openings)
            holes.push_back(Rect(o.u0, o.v0, o.u1, o.v1));
    } else {
        Elevation(w.length, w.height, w.openings, outline, holes);
    }
    return PrismFaces(outline, holes, map, n * (w.thickness / k));
}

// Up to three openings that keep clear of each other; some reach the bottom
// or the top, some start or end exactly where another ends.
inline std::vector<Box2> RandomOpenings(Random& rnd, double length, double height) {
    std::vector<Box2> out;
    const int count = rnd.Int(0, 3);
    for (int tries = 0; tries < 40 && static_cast<int>(out.size()) < count; ++tries) {
        const double w = rnd.Uniform(0.3, std::min(2.0, length * 0.4));
        Box2 o{};
        o.u0 = rnd.Uniform(0.1, length - w - 0.1);
        o.u1 = o.u0 + w;
        switch (rnd.Int(0, 3)) {
        case 0: // door
            o.v0 = 0;
            o.v1 = rnd.Uniform(0.5, height - 0.2);
            break;
        case 1: // recess at the top
            o.v0 = rnd.Uniform(0.2, height - 0.3);
            o.v1 = height;
            break;
        default:
            o.v0 = rnd.Uniform(0.1, height - 0.5);
            o.v1 = rnd.Uniform(o.v0 + 0.2, height - 0.1);
        }
        if (o.v0 <= 0.0 || o.v1 >= height) {
            // Some reach the wall's end.
            if (rnd.Chance(0.2))
                o.u0 = 0.0;
            else if (rnd.Chance(0.2))
                o.u1 = length;
        }
        bool clear = true;
        for (const Box2& p : out)
            if (o.u0 < p.u1 + 0.05 && p.u0 < o.u1 + 0.05)
                clear = false;
        if (clear)
            out.push_back(o);
    }
    return out;
}

// A depth pair (q, r) across thickness t: inside the wall, flush with either
// face, past the inside face, or touching a face from outside.
inline void RandomDepths(Random& rnd, double t, double& q, double& r, std::string& name) {
    switch (rnd.Int(0, 7)) {
    case 7: { // a hair off a face: inside, on, or in the kernel's tolerance band
        const double hairs[] = {1e-9, 5e-8, 2e-7, 3e-6, 2e-5, 1e-4};
        const int which = rnd.Int(0, 5);
        const double hair = hairs[which] * (rnd.Chance(0.5) ? 1 : -1);
        name += "_hair" + std::string(hair < 0 ? "M" : "P") + std::to_string(which);
        if (rnd.Chance(0.5)) {
            q = hair;
            r = rnd.Uniform(0.02, t - 0.02);
        } else {
            q = rnd.Uniform(0.02, t - 0.02);
            r = t + hair;
        }
        name += "_nearFace";
        break;
    }
    case 0:
        q = 0;
        r = rnd.Uniform(0.02, t - 0.02);
        name += "_flushOutside";
        break;
    case 1:
        q = rnd.Uniform(0.02, t - 0.02);
        r = t;
        name += "_flushInside";
        break;
    case 2:
        q = rnd.Uniform(0.0, t - 0.02);
        r = t + rnd.Uniform(0.01, 0.3);
        name += "_pastInside";
        break;
    case 3:
        q = 0;
        r = t;
        name += "_wholeThickness";
        break;
    default:
        q = rnd.Uniform(0.01, t - 0.04);
        r = rnd.Uniform(q + 0.02, t - 0.01);
        name += "_inside";
    }
}

inline WallCase StraightWallCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    c.name = "straight" + std::to_string(seed);
    Straight w;
    w.start = {rnd.Uniform(-3, 3), rnd.Uniform(-3, 3)};
    w.direction = rnd.Chance(0.3) ? 0.0 : rnd.Uniform(-M_PI, M_PI);
    w.length = rnd.Uniform(1.0, 12.0);
    w.thickness = rnd.Uniform(0.1, 0.5);
    w.height = rnd.Uniform(2.0, 4.0);
    if (rnd.Chance(0.3)) {
        w.slant = rnd.Uniform(60.0, 89.8) * M_PI / 180.0;
        c.name += "_slanted";
    }
    w.flipped = rnd.Chance(0.5);
    w.offset = rnd.Chance(0.5) ? 0.0 : rnd.Uniform(0.0, w.thickness);
    w.openings = RandomOpenings(rnd, w.length, w.height);
    c.name += "_open" + std::to_string(w.openings.size());
    c.body.faces = StraightBody(w);

    double q = 0, r = 0;
    RandomDepths(rnd, w.thickness, q, r, c.name);
    // The band's reference line: the wall's, or ending inside the wall or
    // exactly at an opening's jamb.
    const P2 dir{std::cos(w.direction), std::sin(w.direction)};
    double u0 = 0, u1 = w.length;
    if (rnd.Chance(0.25) && !w.openings.empty()) {
        const Box2& o = w.openings[rnd.Int(0, static_cast<int>(w.openings.size()) - 1)];
        // The band's end, one unit past its line's end, at the jamb.
        if (rnd.Chance(0.5))
            u1 = o.u0 - 1.0;
        else
            u0 = o.u1 + 1.0;
        c.name += "_atJamb";
    } else if (rnd.Chance(0.1)) {
        u0 = 1.0; // flush with the wall's ends
        u1 = w.length - 1.0;
        c.name += "_atEnds";
    } else if (rnd.Chance(0.2)) {
        u0 = rnd.Uniform(-0.5, w.length * 0.3);
        u1 = rnd.Uniform(w.length * 0.6, w.length + 0.5);
        c.name += "_short";
    }
    if (!(u1 - u0 > 0.05))
        u1 = u0 + 0.05;
    const P2 s{w.start.u + dir.u * u0, w.start.v + dir.v * u0};
    const P2 e{w.start.u + dir.u * u1, w.start.v + dir.v * u1};
    // The band's top: one unit past the wall's top, or at an opening's sill
    // or head, or anywhere.
    double h = w.height;
    if (rnd.Chance(0.2) && !w.openings.empty()) {
        const Box2& o = w.openings[rnd.Int(0, static_cast<int>(w.openings.size()) - 1)];
        h = (rnd.Chance(0.5) ? o.v0 : o.v1) - 1.0;
        c.name += "_atReveal";
    } else if (rnd.Chance(0.15)) {
        h = rnd.Uniform(-0.5, w.height);
        c.name += "_low";
    } else if (rnd.Chance(0.1)) {
        h = w.height - std::sin(w.slant); // the band's top on the wall's
        c.name += "_topFlush";
    }
    if (!(h > -0.9))
        h = -0.9;
    c.band = StraightBand(s, e, w.flipped, w.offset, q, r, w.slant, h);
    c.placement = RandomPlacement(rnd, c.name);
    // Drawn last, so that the other draws stay as they were.
    if (!w.openings.empty() && rnd.Chance(0.3)) {
        w.openingsAsHoles = true;
        c.body.faces = StraightBody(w);
        c.name += "_asHoles";
    }
    return c;
}

inline P2 OnArc(P2 centre, double radius, double angle) {
    return {centre.u + radius * std::cos(angle), centre.v + radius * std::sin(angle)};
}

// The ring band about centre between radii r0 > r1, from the rim angle a0
// over sweep, corners at half steps, reaching 2 degrees past both ends, from
// z = -1 up by h + 2.
inline SolidSpec RingBand(P2 centre, double a0, double sweep, double step, double r0, double r1,
                          double h) {
    const double over = 2.0 * M_PI / 180.0, half = 0.5 * M_PI / 180.0;
    std::vector<double> angles{a0 - over, a0};
    for (double off = step / 2; off < sweep - half; off += step)
        angles.push_back(a0 + off);
    angles.push_back(a0 + sweep);
    angles.push_back(a0 + sweep + over);
    SolidSpec band;
    for (double a : angles) {
        const P2 p = OnArc(centre, r0, a);
        band.base.push_back({p.u, p.v, -1});
    }
    for (auto it = angles.rbegin(); it != angles.rend(); ++it) {
        const P2 p = OnArc(centre, r1, *it);
        band.base.push_back({p.u, p.v, -1});
    }
    band.vec = {0, 0, h + 2};
    return band;
}

inline Loop Facing(Loop loop, const SG_POINT& outward) {
    if (sgSpaceMath::VectorsScalarMult(Newell(loop), outward) < 0)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

// An opening of a curved wall: from facet corner i0 to i1, from z0 to z1
// (z0 = 0 for a door).
struct ArcOpening {
    int i0 = 0, i1 = 0;
    double z0 = 0, z1 = 0;
};

// A faceted curved wall about centre: facets strips from angle start by step,
// outer radius ro, inner ri, height h, with an optional opening. Facets next
// to the opening carry its corners on their edges, as sewn bodies must.
// A mitre moves the outside start corner on along the first facet's line by
// mitre past the start, off the radius.
inline std::vector<Polygon> CurvedBody(P2 centre, double ro, double ri, double start, double step,
                                       int facets, double h, const ArcOpening* opening,
                                       double mitre = 0.0) {
    auto at = [&](double radius, int i, double z) {
        const P2 p = OnArc(centre, radius, start + i * step);
        if (i == 0 && radius == ro && mitre > 0) {
            const P2 next = OnArc(centre, ro, start + step);
            const double chord = std::hypot(next.u - p.u, next.v - p.v);
            return SG_POINT{p.u + (p.u - next.u) * mitre / chord,
                            p.v + (p.v - next.v) * mitre / chord, z};
        }
        return SG_POINT{p.u, p.v, z};
    };
    auto radial = [&](double angle) { return SG_POINT{std::cos(angle), std::sin(angle), 0}; };
    auto inOpening = [&](int i) { return opening && i >= opening->i0 && i < opening->i1; };
    auto breaks = [&](int corner) {
        std::vector<double> z;
        if (opening && (corner == opening->i0 || corner == opening->i1)) {
            if (opening->z0 > 0)
                z.push_back(opening->z0);
            z.push_back(opening->z1);
        }
        return z;
    };
    std::vector<Polygon> faces;
    for (int side = 0; side < 2; ++side) {
        const double radius = side == 0 ? ro : ri;
        for (int i = 0; i < facets; ++i) {
            const SG_POINT out = radial(start + (i + 0.5) * step) * (side == 0 ? 1.0 : -1.0);
            std::vector<std::pair<double, double>> spans;
            if (inOpening(i)) {
                if (opening->z0 > 0)
                    spans.push_back({0, opening->z0});
                spans.push_back({opening->z1, h});
            } else {
                spans.push_back({0, h});
            }
            for (const auto& span : spans) {
                Loop loop{at(radius, i, span.first), at(radius, i + 1, span.first)};
                for (double z : breaks(i + 1))
                    if (z > span.first && z < span.second)
                        loop.push_back(at(radius, i + 1, z));
                loop.push_back(at(radius, i + 1, span.second));
                loop.push_back(at(radius, i, span.second));
                std::vector<double> left = breaks(i);
                for (auto it = left.rbegin(); it != left.rend(); ++it)
                    if (*it > span.first && *it < span.second)
                        loop.push_back(at(radius, i, *it));
                faces.push_back({Facing(loop, out)});
            }
        }
    }
    auto strip = [&](int from, int to, double z) {
        Loop loop;
        for (int i = from; i <= to; ++i)
            loop.push_back(at(ro, i, z));
        for (int i = to; i >= from; --i)
            loop.push_back(at(ri, i, z));
        return loop;
    };
    const SG_POINT up{0, 0, 1}, down{0, 0, -1};
    faces.push_back({Facing(strip(0, facets, h), up)});
    if (opening && opening->z0 <= 0) {
        faces.push_back({Facing(strip(0, opening->i0, 0), down)});
        faces.push_back({Facing(strip(opening->i1, facets, 0), down)});
    } else {
        faces.push_back({Facing(strip(0, facets, 0), down)});
    }
    auto end = [&](int i, double z0, double z1, const SG_POINT& out) {
        return Polygon{Facing({at(ro, i, z0), at(ri, i, z0), at(ri, i, z1), at(ro, i, z1)}, out)};
    };
    auto tangent = [&](int i) {
        const double a = start + i * step;
        return SG_POINT{-std::sin(a), std::cos(a), 0};
    };
    faces.push_back(end(0, 0, h, tangent(0) * -1.0));
    faces.push_back(end(facets, 0, h, tangent(facets)));
    if (opening) {
        faces.push_back(end(opening->i0, opening->z0, opening->z1, tangent(opening->i0)));
        faces.push_back(end(opening->i1, opening->z0, opening->z1, tangent(opening->i1) * -1.0));
        if (opening->z0 > 0)
            faces.push_back({Facing(strip(opening->i0, opening->i1, opening->z0), up)});
        faces.push_back({Facing(strip(opening->i0, opening->i1, opening->z1), down)});
    }
    return faces;
}

// The drawn shape of a random curved wall: its ring about centre, thickness
// t, height, start angle and sweep cut into facets of step each.
struct ArcWall {
    P2 centre;
    double radius, t, height, start, sweep;
    int facets;
    double step;
};

// Draws a curved wall's shape; the name takes its facet count.
inline ArcWall RandomArcWall(Random& rnd, std::string& name) {
    ArcWall a;
    a.centre = P2{rnd.Uniform(-10, 10), rnd.Uniform(-10, 10)};
    a.radius = rnd.Uniform(1.5, 20.0);
    a.t = rnd.Uniform(0.1, std::min(0.6, a.radius * 0.3));
    a.height = rnd.Uniform(2.0, 4.0);
    a.start = rnd.Uniform(0, 2 * M_PI);
    a.sweep = rnd.Uniform(8.0, 300.0) * M_PI / 180.0;
    a.facets = rnd.Int(std::max(3, static_cast<int>(a.sweep / (20 * M_PI / 180))), 48);
    a.step = a.sweep / a.facets;
    name += "_f" + std::to_string(a.facets);
    return a;
}

// Draws an opening between inner facet corners of a curved wall: a door from
// the foot or a window above it; the name says which.
inline ArcOpening RandomArcOpening(Random& rnd, int facets, double height, std::string& name) {
    ArcOpening o;
    o.i0 = rnd.Int(1, facets - 2);
    o.i1 = rnd.Int(o.i0 + 1, facets - 1);
    o.z0 = rnd.Chance(0.4) ? 0.0 : rnd.Uniform(0.3, height - 1.0);
    o.z1 = rnd.Uniform(o.z0 + 0.3, height - 0.2);
    name += o.z0 > 0 ? "_window" : "_door";
    return o;
}

inline WallCase CurvedWallCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    c.name = "curved" + std::to_string(seed);
    const ArcWall a = RandomArcWall(rnd, c.name);
    const P2 centre = a.centre;
    const double radius = a.radius, t = a.t, height = a.height, start = a.start, sweep = a.sweep;
    const int facets = a.facets;
    const double step = a.step;
    ArcOpening opening;
    const bool open = facets >= 3 && rnd.Chance(0.3);
    if (open)
        opening = RandomArcOpening(rnd, facets, height, c.name);
    c.body.faces = CurvedBody(centre, radius, radius - t, start, step, facets, height,
                              open ? &opening : nullptr);

    double q = 0, r = 0;
    RandomDepths(rnd, t, q, r, c.name);
    // The ring over the whole wall, or starting or ending at a facet corner
    // inside the wall; its top above the wall's or below it.
    double a0 = start, span = sweep;
    if (rnd.Chance(0.25)) {
        const int first = rnd.Int(0, facets - 1);
        const int last = rnd.Int(first + 1, facets);
        a0 = start + first * step;
        span = (last - first) * step;
        c.name += "_partial";
    } else if (rnd.Chance(0.15)) {
        a0 = start + rnd.Uniform(0.0, sweep * 0.4);
        span = rnd.Uniform(sweep * 0.2, start + sweep - a0);
        c.name += "_midFacet";
    }
    double h = height;
    if (rnd.Chance(0.2)) {
        h = rnd.Uniform(0.2, height);
        c.name += "_low";
    } else if (rnd.Chance(0.1)) {
        h = height - 1.0;
        c.name += "_topFlush";
    }
    // Rim points from openings can make the dominant step differ from the
    // facets' step.
    double ringStep = step;
    if (rnd.Chance(0.15)) {
        ringStep = sweep / std::max(2, facets + rnd.Int(-2, 3));
        c.name += "_otherStep";
    }
    c.band = RingBand(centre, a0, span, ringStep, radius - q, radius - r, h);
    c.placement = RandomPlacement(rnd, c.name);
    return c;
}

// Curved walls with what the plain family leaves out: a ring listed
// clockwise, a start face mitred so that its outside corner leaves the
// radius, and openings more often.
inline WallCase CurvedVariantCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    c.name = "curvedVariant" + std::to_string(seed);
    const ArcWall a = RandomArcWall(rnd, c.name);
    const P2 centre = a.centre;
    const double radius = a.radius, t = a.t, height = a.height, start = a.start, sweep = a.sweep;
    const int facets = a.facets;
    const double step = a.step;
    ArcOpening opening;
    const bool open = rnd.Chance(0.6);
    if (open)
        opening = RandomArcOpening(rnd, facets, height, c.name);
    // The mitred corner lies on the first facet's line, up to a wall
    // thickness past the start.
    double mitre = 0.0;
    if (rnd.Chance(0.5)) {
        mitre = rnd.Uniform(0.02, t);
        c.name += "_mitred";
    }
    c.body.faces = CurvedBody(centre, radius, radius - t, start, step, facets, height,
                              open ? &opening : nullptr, mitre);

    double q = 0, r = 0;
    RandomDepths(rnd, t, q, r, c.name);
    // The ring from the wall's own start: before the first rim point by the
    // mitre's reach.
    const double reach = mitre > 0 ? std::atan2(mitre * std::cos(step / 2), radius) : 0.0;
    double h = height;
    if (rnd.Chance(0.2)) {
        h = rnd.Uniform(0.2, height);
        c.name += "_low";
    }
    c.band = RingBand(centre, start - reach, sweep + reach, step, radius - q, radius - r, h);
    if (rnd.Chance(0.5)) {
        std::reverse(c.band.base.begin(), c.band.base.end());
        c.name += "_clockwise";
    }
    c.placement = RandomPlacement(rnd, c.name);
    return c;
}

// One roof plane: an L-shaped outline in the plane pitched about the x axis,
// listed from any of its corners, cut by a slab parallel to the plane
// between two depths.
inline WallCase RoofOutlineCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    c.name = "roof" + std::to_string(seed);
    const double a = rnd.Uniform(2.0, 8.0), b = rnd.Uniform(2.0, 6.0);
    const double a1 = rnd.Uniform(0.5, a - 0.5), b1 = rnd.Uniform(0.5, b - 0.5);
    Loop2 outline{{0, 0}, {a, 0}, {a, b1}, {a1, b1}, {a1, b}, {0, b}};
    const int first = rnd.Int(0, 5);
    std::rotate(outline.begin(), outline.begin() + first, outline.end());
    if (rnd.Chance(0.5))
        std::reverse(outline.begin(), outline.end());
    c.name += "_from" + std::to_string(first);
    const double pitch = rnd.Uniform(5.0, 60.0) * M_PI / 180.0;
    const double thickness = rnd.Uniform(0.15, 0.4);
    const SG_POINT up{0, std::cos(pitch), std::sin(pitch)};
    const SG_POINT N{0, -std::sin(pitch), std::cos(pitch)};
    const double eave = rnd.Uniform(-1.0, 4.0);
    auto map = [&](double u, double v) { return SG_POINT{u, 0, eave} + up * v; };
    c.body.faces = PrismFaces(outline, {}, map, N * -thickness);
    double q = 0, r = 0;
    RandomDepths(rnd, thickness, q, r, c.name);
    const SG_POINT top = map(-1, -1) - N * q;
    c.band.base = {top, top + SG_POINT{a + 2, 0, 0}, top + SG_POINT{a + 2, 0, 0} + up * (b + 2),
                   top + up * (b + 2)};
    c.band.vec = N * -(r - q);
    c.placement = RandomPlacement(rnd, c.name);
    return c;
}

// Bodies raised from a plan outline (U and L shapes) cut by a straight band.
inline WallCase PlanShapeCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    const double w = rnd.Uniform(2.0, 8.0), d = rnd.Uniform(1.0, 6.0);
    const double t = rnd.Uniform(0.15, 0.5);
    const double height = rnd.Uniform(2.0, 4.0);
    Loop2 plan;
    if (rnd.Chance(0.5)) {
        c.name = "planU" + std::to_string(seed);
        plan = {{0, 0}, {w, 0}, {w, d}, {w - t, d}, {w - t, t}, {t, t}, {t, d}, {0, d}};
    } else {
        c.name = "planL" + std::to_string(seed);
        plan = {{0, 0}, {w, 0}, {w, t}, {t, t}, {t, d}, {0, d}};
    }
    c.body.faces = PrismFaces(
        plan, {},
        [](double u, double v) {
            return SG_POINT{u, v, 0};
        },
        SG_POINT{0, 0, height});
    // A band along the bottom leg (depths from y = 0 inwards) or across the
    // legs at a random y, which for a U gives two pieces.
    double q = 0, r = 0;
    if (rnd.Chance(0.5)) {
        RandomDepths(rnd, t, q, r, c.name);
    } else {
        q = rnd.Uniform(t + 0.01, d - 0.3);
        r = q + rnd.Uniform(0.02, 0.25);
        if (rnd.Chance(0.3))
            r = d; // flush with the legs' ends
        c.name += "_acrossLegs";
    }
    const double x0 = rnd.Chance(0.7) ? 0.0 : rnd.Uniform(0.0, w / 2);
    c.band = StraightBand({x0, 0}, {w, 0}, true, 0.0, q, r, M_PI / 2, height);
    c.placement = RandomPlacement(rnd, c.name);
    return c;
}

// Bands that only touch the body, or overlap it by nothing but a face.
inline WallCase TouchingCase(std::uint64_t seed) {
    Random rnd(seed);
    WallCase c;
    c.name = "touching" + std::to_string(seed);
    Straight w;
    w.direction = rnd.Chance(0.5) ? 0.0 : rnd.Uniform(-M_PI, M_PI);
    w.length = rnd.Uniform(1.0, 8.0);
    w.thickness = rnd.Uniform(0.1, 0.5);
    w.height = rnd.Uniform(2.0, 4.0);
    w.flipped = rnd.Chance(0.5);
    if (rnd.Chance(0.5))
        w.openings = RandomOpenings(rnd, w.length, w.height);
    c.body.faces = StraightBody(w);
    const P2 dir{std::cos(w.direction), std::sin(w.direction)};
    const P2 e{dir.u * w.length, dir.v * w.length};
    double q = 0, r = 0, h = w.height;
    P2 s{0, 0}, end = e;
    bool top = false;
    switch (rnd.Int(0, 3)) {
    case 0: // outside, touching the outside face
        r = 0;
        q = -rnd.Uniform(0.05, 0.3);
        c.name += "_outsideFace";
        break;
    case 1: // beyond, touching the inside face
        q = w.thickness;
        r = q + rnd.Uniform(0.05, 0.3);
        c.name += "_insideFace";
        break;
    case 2: // past the wall's end, touching its end face
        q = 0;
        r = w.thickness;
        s = {e.u + dir.u, e.v + dir.v};
        end = {e.u + dir.u * 3, e.v + dir.v * 3};
        c.name += "_endFace";
        break;
    default: // a box standing on the wall's top
        top = true;
        c.name += "_top";
        break;
    }
    if (top) {
        const SG_POINT O{dir.u, dir.v, 0};
        const SG_POINT n = w.flipped ? SG_POINT{-O.y, O.x, 0} : SG_POINT{O.y, -O.x, 0};
        const SG_POINT base{0, 0, w.height};
        c.band.base = {base - O, base - O + n * w.thickness,
                       base + O * (w.length + 1) + n * w.thickness, base + O * (w.length + 1)};
        c.band.vec = {0, 0, rnd.Uniform(0.5, 2.0)};
    } else {
        c.band = StraightBand(s, end, w.flipped, 0.0, q, r, M_PI / 2, h);
    }
    c.placement = RandomPlacement(rnd, c.name);
    return c;
}

} // namespace wallcases
