// Measures of plan polygons and bodies for the shape tests: areas with arcs,
// and the closure, orientation and volume of a body.
#pragma once

#include "model/ElementShapes.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hostsim_test {

constexpr double kPi = 3.14159265358979323846;

// Signed area of one memo contour [first, last] (last repeats first), arcs
// counted as the circular segments they add to the chord polygon.
inline double ContourArea(const hostsim::PlanPolygon& p, int first, int last) {
    double area = 0;
    for (int i = first; i < last; ++i) {
        const API_Coord a = p.coords[i], b = p.coords[i + 1];
        area += (a.x * b.y - b.x * a.y) / 2;
        for (const hostsim::OutlineArc& arc : p.arcs)
            if (arc.begIndex == i && arc.endIndex == i + 1) {
                const double chord = std::hypot(b.x - a.x, b.y - a.y);
                const double r = chord / (2 * std::sin(std::fabs(arc.arcAngle) / 2));
                area += r * r / 2 * (arc.arcAngle - std::sin(arc.arcAngle));
            }
    }
    return area;
}

// Area of the outline less its holes, whatever their sense.
inline double PlanArea(const hostsim::PlanPolygon& p) {
    double area = 0;
    for (size_t k = 1; k < p.contourEnds.size(); ++k) {
        const double a = ContourArea(p, p.contourEnds[k - 1] + 1, p.contourEnds[k]);
        area += k == 1 ? std::fabs(a) : -std::fabs(a);
    }
    return area;
}

struct BodyCheck {
    std::string fault; // empty when the body is closed and consistent
    double volume = 0; // signed: positive when the normals point outwards
    int euler = 0;     // V - E + F - (rings: contours beyond the first)
};

inline API_Coord3D Sub(API_Coord3D a, API_Coord3D b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline API_Coord3D CrossP(API_Coord3D a, API_Coord3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double DotP(API_Coord3D a, API_Coord3D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Walks every polygon's contours: each edge must be used by exactly two
// polygons in opposite directions, contours must close, every vertex of a
// polygon must lie in the plane of its normal, and the normal must be the
// outline's counter-clockwise normal.
inline BodyCheck CheckBody(const hostsim::ElementBody& body) {
    BodyCheck check;
    const int nv = int(body.vertices.size()), ne = int(body.edges.size());
    if (body.normals.size() != body.polygons.size()) {
        check.fault = "one normal per polygon";
        return check;
    }
    for (const auto& e : body.edges)
        if (e.vert1 < 1 || e.vert1 > nv || e.vert2 < 1 || e.vert2 > nv || e.vert1 == e.vert2) {
            check.fault = "edge with a bad vertex";
            return check;
        }
    std::vector<int> forward(ne + 1, 0), backward(ne + 1, 0);
    int rings = 0;
    for (size_t p = 0; p < body.polygons.size(); ++p) {
        const auto& refs = body.polygons[p];
        const API_Coord3D n = body.normals[p];
        if (std::fabs(DotP(n, n) - 1) > 1e-9) {
            check.fault = "normal not unit length in polygon " + std::to_string(p);
            return check;
        }
        std::vector<std::vector<int>> contours(1);
        for (int r : refs) {
            if (r == 0) {
                contours.emplace_back();
                continue;
            }
            if (std::abs(r) > ne) {
                check.fault = "bad edge reference";
                return check;
            }
            contours.back().push_back(r);
        }
        rings += int(contours.size()) - 1;
        API_Coord3D origin{};
        bool haveOrigin = false;
        for (size_t c = 0; c < contours.size(); ++c) {
            std::vector<int> loop;
            for (int r : contours[c]) {
                const auto& e = body.edges[std::abs(r) - 1];
                const int from = r > 0 ? e.vert1 : e.vert2, to = r > 0 ? e.vert2 : e.vert1;
                if (!loop.empty() && loop.back() != from) {
                    check.fault = "contour does not chain in polygon " + std::to_string(p);
                    return check;
                }
                if (loop.empty())
                    loop.push_back(from);
                loop.push_back(to);
                (r > 0 ? forward : backward)[std::abs(r)]++;
            }
            if (loop.size() < 4 || loop.front() != loop.back()) {
                check.fault = "contour not closed in polygon " + std::to_string(p);
                return check;
            }
            API_Coord3D newell{};
            for (size_t i = 0; i + 1 < loop.size(); ++i) {
                const API_Coord3D a = body.vertices[loop[i] - 1],
                                  b = body.vertices[loop[i + 1] - 1];
                if (!haveOrigin) {
                    origin = a;
                    haveOrigin = true;
                }
                if (std::fabs(DotP(Sub(a, origin), n)) > 1e-7) {
                    check.fault = "vertex off the plane of polygon " + std::to_string(p);
                    return check;
                }
                newell.x += (a.y - b.y) * (a.z + b.z);
                newell.y += (a.z - b.z) * (a.x + b.x);
                newell.z += (a.x - b.x) * (a.y + b.y);
                check.volume += DotP(a, CrossP(b, origin)) / 6;
            }
            const double along = DotP(newell, n);
            if ((c == 0) != (along > 0)) {
                check.fault = std::string(c == 0 ? "outline" : "hole") +
                              " in the wrong sense in polygon " + std::to_string(p);
                return check;
            }
        }
    }
    for (int e = 1; e <= ne; ++e)
        if (forward[e] != 1 || backward[e] != 1) {
            check.fault = "edge " + std::to_string(e) + " used " + std::to_string(forward[e]) +
                          " + " + std::to_string(backward[e]) + " times";
            return check;
        }
    check.euler = nv - ne + int(body.polygons.size()) - rings;
    return check;
}

} // namespace hostsim_test
