// Solids built through the kernel layer's public calls, for tests and benchmarks.
#pragma once

#include "sgCore.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace sgshapes {

using Loop = std::vector<SG_POINT>;
// loops[0] the outline, the rest holes.
using Polygon = std::vector<Loop>;

struct ObjectDeleter {
    void operator()(sgCObject* obj) const { sgCObject::DeleteObject(obj); }
};
template <class T> using Owned = std::unique_ptr<T, ObjectDeleter>;

inline Owned<sgCContour> MakeContour(const Loop& points) {
    std::vector<sgCObject*> lines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SG_POINT& a = points[i];
        const SG_POINT& b = points[(i + 1) % points.size()];
        if (sgCObject* line = sgCLine::Create(a.x, a.y, a.z, b.x, b.y, b.z))
            lines.push_back(line);
    }
    sgCContour* contour = sgCContour::CreateContour(lines.data(), static_cast<int>(lines.size()));
    if (!contour)
        for (sgCObject* line : lines)
            sgCObject::DeleteObject(line);
    return Owned<sgCContour>(contour);
}

inline Owned<sgCObject> MakeFace(const Polygon& polygon) {
    Owned<sgCContour> outer = MakeContour(polygon[0]);
    if (!outer)
        return nullptr;
    std::vector<Owned<sgCContour>> holes;
    std::vector<const sgCContour*> holePtrs;
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        holes.push_back(MakeContour(polygon[i]));
        holePtrs.push_back(holes.back().get());
    }
    return Owned<sgCObject>(sgSurfaces::Face(*outer, holePtrs.empty() ? nullptr : holePtrs.data(),
                                             static_cast<int>(holePtrs.size())));
}

inline Owned<sgC3DObject> Sew(const std::vector<Polygon>& polygons) {
    std::vector<Owned<sgCObject>> faces;
    std::vector<sgCObject*> ptrs;
    for (const Polygon& polygon : polygons) {
        faces.push_back(MakeFace(polygon));
        if (!faces.back())
            return nullptr;
        ptrs.push_back(faces.back().get());
    }
    return Owned<sgC3DObject>(sgSurfaces::SewSurfaces(ptrs.data(), static_cast<int>(ptrs.size())));
}

inline Owned<sgC3DObject> Extrude(const Loop& outline, const SG_POINT& vec) {
    Owned<sgCContour> contour = MakeContour(outline);
    if (!contour)
        return nullptr;
    return Owned<sgC3DObject>(sgKinematic::Extrude(*contour, nullptr, 0, vec, true));
}

inline void Transform(std::vector<Polygon>& polygons, const sgCMatrix& m) {
    for (Polygon& polygon : polygons)
        for (Loop& loop : polygon)
            for (SG_POINT& p : loop)
                m.ApplyMatrixToPoint(p);
}

inline void Transform(Loop& loop, const sgCMatrix& m) {
    for (SG_POINT& p : loop)
        m.ApplyMatrixToPoint(p);
}

// A solid given either by its faces or as an extruded outline.
struct SolidSpec {
    std::vector<Polygon> faces;
    Loop base;
    SG_POINT vec{0, 0, 0};
};

inline SolidSpec Faces(std::vector<Polygon> faces) {
    SolidSpec spec;
    spec.faces = std::move(faces);
    return spec;
}

inline SolidSpec Extruded(Loop base, SG_POINT vec) {
    SolidSpec spec;
    spec.base = std::move(base);
    spec.vec = vec;
    return spec;
}

// The solid, placed by m.
inline Owned<sgC3DObject> Build(SolidSpec spec, const sgCMatrix& m) {
    if (!spec.faces.empty()) {
        Transform(spec.faces, m);
        return Sew(spec.faces);
    }
    Transform(spec.base, m);
    m.ApplyMatrixToVector({0, 0, 0}, spec.vec);
    return Extrude(spec.base, spec.vec);
}

// A turn by 33 degrees about a slanted axis, then a move far from the origin.
inline sgCMatrix FarPlacement() {
    sgCMatrix m;
    m.Rotate({1.0, 2.0, 0.5}, {0.3, -0.2, 1.0}, 33.0 * M_PI / 180.0);
    m.Translate({1e5, -2e5, 5e4});
    return m;
}

// Axis-parallel box, faces running counter-clockwise seen from outside.
inline std::vector<Polygon> BoxFaces(const SG_POINT& lo, const SG_POINT& hi) {
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    return {
        {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}}, // bottom
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, // top
        {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, // front
        {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}}, // back
        {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}, // left
        {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, // right
    };
}

// Straight wall, length l along x, thickness t along y, height h, with a
// through opening from (wx0, wz0) to (wx1, wz1): 10 faces, two with holes.
inline std::vector<Polygon> WallWithWindowFaces(double l, double t, double h, double wx0,
                                                double wz0, double wx1, double wz1) {
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {l, t, h});
    // Holes run against the outline; Face accepts either direction.
    faces[2].push_back({{wx0, 0, wz0}, {wx0, 0, wz1}, {wx1, 0, wz1}, {wx1, 0, wz0}});
    faces[3].push_back({{wx0, t, wz0}, {wx1, t, wz0}, {wx1, t, wz1}, {wx0, t, wz1}});
    // Reveals, facing into the opening.
    faces.push_back({{{wx0, 0, wz0}, {wx1, 0, wz0}, {wx1, t, wz0}, {wx0, t, wz0}}}); // sill
    faces.push_back({{{wx0, 0, wz1}, {wx0, t, wz1}, {wx1, t, wz1}, {wx1, 0, wz1}}}); // head
    faces.push_back({{{wx0, 0, wz0}, {wx0, t, wz0}, {wx0, t, wz1}, {wx0, 0, wz1}}}); // jamb
    faces.push_back({{{wx1, 0, wz0}, {wx1, 0, wz1}, {wx1, t, wz1}, {wx1, t, wz0}}}); // jamb
    return faces;
}

inline SG_POINT Polar(double r, double a, double z) {
    return {r * std::cos(a), r * std::sin(a), z};
}

// Curved wall about the z axis: `facets` planar strips from angle 0 to sweep,
// outer radius ro, inner radius ri, height h.
inline std::vector<Polygon> CurvedWallFaces(int facets, double sweep, double ro, double ri,
                                            double h) {
    std::vector<Polygon> faces;
    Loop bottom, top;
    for (int i = 0; i < facets; ++i) {
        const double a0 = sweep * i / facets, a1 = sweep * (i + 1) / facets;
        faces.push_back({{Polar(ro, a0, 0), Polar(ro, a1, 0), Polar(ro, a1, h), Polar(ro, a0, h)}});
        faces.push_back({{Polar(ri, a0, 0), Polar(ri, a0, h), Polar(ri, a1, h), Polar(ri, a1, 0)}});
    }
    for (int i = 0; i <= facets; ++i)
        bottom.push_back(Polar(ro, sweep * i / facets, 0));
    for (int i = facets; i >= 0; --i)
        bottom.push_back(Polar(ri, sweep * i / facets, 0));
    for (const SG_POINT& p : bottom)
        top.insert(top.begin(), {p.x, p.y, h});
    faces.push_back({bottom});
    faces.push_back({top});
    faces.push_back({{Polar(ro, 0, 0), Polar(ro, 0, h), Polar(ri, 0, h), Polar(ri, 0, 0)}});
    faces.push_back(
        {{Polar(ro, sweep, 0), Polar(ri, sweep, 0), Polar(ri, sweep, h), Polar(ro, sweep, h)}});
    return faces;
}

// Plan outline of a ring band between radii r0 > r1 at z, reaching 2 degrees
// past both ends, corners at half steps as the wall band makes them.
inline Loop RingOutline(int facets, double sweep, double r0, double r1, double z) {
    const double step = sweep / facets, over = 2.0 * M_PI / 180.0;
    std::vector<double> angles{-over, 0.0};
    for (int i = 0; i < facets; ++i)
        angles.push_back(step * (i + 0.5));
    angles.push_back(sweep);
    angles.push_back(sweep + over);
    Loop ring;
    for (double a : angles)
        ring.push_back(Polar(r0, a, z));
    for (auto it = angles.rbegin(); it != angles.rend(); ++it)
        ring.push_back(Polar(r1, *it, z));
    return ring;
}

} // namespace sgshapes
