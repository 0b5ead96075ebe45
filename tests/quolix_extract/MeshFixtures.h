// Small synthetic meshes: triangle corners, three per triangle, turning
// counter-clockwise about the outward normal.
#pragma once

#include "geom/Vec3.h"

#include <cmath>
#include <vector>

namespace fixtures {

using Corners = std::vector<SG_POINT>;

inline void AddTriangle(Corners& mesh, const SG_POINT& a, const SG_POINT& b, const SG_POINT& c) {
    mesh.push_back(a);
    mesh.push_back(b);
    mesh.push_back(c);
}

// Two triangles (a, b, c) and (a, c, d), turned to face outward.
inline void AddQuad(Corners& mesh, const SG_POINT& a, const SG_POINT& b, const SG_POINT& c,
                    const SG_POINT& d, const SG_POINT& outward) {
    const SG_POINT n = sgSpaceMath::VectorsVectorMult(b - a, c - a);
    if (sgSpaceMath::VectorsScalarMult(n, outward) >= 0.0) {
        AddTriangle(mesh, a, b, c);
        AddTriangle(mesh, a, c, d);
    } else {
        AddTriangle(mesh, a, d, c);
        AddTriangle(mesh, a, c, b);
    }
}

inline void AddBox(Corners& mesh, SG_POINT lo, SG_POINT hi) {
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    AddQuad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    AddQuad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
    AddQuad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
    AddQuad(mesh, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    AddQuad(mesh, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
    AddQuad(mesh, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
}

inline Corners UnitCube() {
    Corners mesh;
    AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    return mesh;
}

// Side faces of a prism over the closed plan polygon, from z0 to z1.
inline void AddPrismSides(Corners& mesh, const std::vector<SG_POINT>& plan, double z0, double z1,
                          bool holeSide) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const SG_POINT p = plan[i];
        const SG_POINT q = plan[(i + 1) % plan.size()];
        // Plan counter-clockwise: outward is to the right of p -> q.
        SG_POINT out{q.y - p.y, p.x - q.x, 0.0};
        if (holeSide)
            out = out * -1.0;
        AddQuad(mesh, {p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1}, out);
    }
}

// A 3 x 3 x 1 block with a 1 x 1 hole through it (the top and bottom faces
// made of four trapezoids each).
inline Corners BoxWithHole() {
    Corners mesh;
    const std::vector<SG_POINT> outer{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
    const std::vector<SG_POINT> inner{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
    for (double z : {0.0, 1.0}) {
        const SG_POINT up{0, 0, z > 0.5 ? 1.0 : -1.0};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t j = (i + 1) % 4;
            AddQuad(mesh, {outer[i].x, outer[i].y, z}, {outer[j].x, outer[j].y, z},
                    {inner[j].x, inner[j].y, z}, {inner[i].x, inner[i].y, z}, up);
        }
    }
    AddPrismSides(mesh, outer, 0, 1, false);
    AddPrismSides(mesh, inner, 0, 1, true);
    return mesh;
}

// An L-shaped prism, 1 high: eight planar faces.
inline Corners LShape() {
    Corners mesh;
    const std::vector<SG_POINT> plan{{0, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                     {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    for (double z : {0.0, 1.0}) {
        const SG_POINT up{0, 0, z > 0.5 ? 1.0 : -1.0};
        AddQuad(mesh, {0, 0, z}, {2, 0, z}, {2, 1, z}, {1, 1, z}, up);
        AddQuad(mesh, {0, 0, z}, {1, 1, z}, {1, 2, z}, {0, 2, z}, up);
    }
    AddPrismSides(mesh, plan, 0, 1, false);
    return mesh;
}

// The outer surface of a curved wall: count planar strips on the circle of
// radius r about (cx, cy), from angle a0 in steps of da, height h; each strip
// faces away from the centre.
inline Corners CylinderStrips(double cx, double cy, double r, double a0, double da, int count,
                              double h) {
    Corners mesh;
    for (int i = 0; i < count; ++i) {
        const double a = a0 + da * i, b = a + da;
        const SG_POINT p{cx + r * std::cos(a), cy + r * std::sin(a), 0};
        const SG_POINT q{cx + r * std::cos(b), cy + r * std::sin(b), 0};
        const SG_POINT mid{(p.x + q.x) / 2 - cx, (p.y + q.y) / 2 - cy, 0};
        AddQuad(mesh, p, q, {q.x, q.y, h}, {p.x, p.y, h}, mid);
    }
    return mesh;
}

} // namespace fixtures
