// Reads an answer document into plain polygons and measures them.
#pragma once

#include "RequestWriter.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace quolix_test {

struct AnswerPolygon {
    std::vector<Loop3> loops;
    int outerIndex = -1;
};

// Parses the answer text and copies each polygon's outerIndex and its loops of x, y, z points. A
// parse error throws runtime_error; missing keys and values of the wrong type are not checked here
// before `get` is called.
inline std::vector<AnswerPolygon> ReadAnswer(const std::string& text) {
    picojson::value root;
    const std::string error = picojson::parse(root, text);
    if (!error.empty())
        throw std::runtime_error("answer is not JSON: " + error);
    std::vector<AnswerPolygon> polygons;
    for (const picojson::value& p : root.get("polygons").get<picojson::array>()) {
        AnswerPolygon polygon;
        // JSON numbers arrive as doubles, and the cast truncates them to the loop index.
        polygon.outerIndex = static_cast<int>(p.get("outerIndex").get<double>());
        for (const picojson::value& l : p.get("loops").get<picojson::array>()) {
            Loop3 loop;
            for (const picojson::value& pt : l.get<picojson::array>())
                loop.push_back({pt.get("x").get<double>(), pt.get("y").get<double>(),
                                pt.get("z").get<double>()});
            polygon.loops.push_back(loop);
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// The two coordinates of the answer plane: x and z for walls, x and y for
// slabs and roofs.
enum class Plane { XZ, XY };

inline P2 InPlane(const P3& p, Plane plane) {
    return plane == Plane::XZ ? P2{p.x, p.z} : P2{p.x, p.y};
}

// Area of a closed loop (last point repeating the first), unsigned.
inline double LoopArea(const Loop3& loop, Plane plane) {
    Loop2 flat;
    // Stops one point short so the repeated closing point is not counted twice; a closed square of
    // five points flattens to four corners.
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        flat.push_back(InPlane(loop[i], plane));
    // The absolute value makes the result independent of the direction the loop winds.
    return std::fabs(SignedArea(flat));
}

inline double PolygonArea(const AnswerPolygon& p, Plane plane) {
    double area = 0;
    for (size_t i = 0; i < p.loops.size(); ++i)
        area += (int(i) == p.outerIndex ? 1 : -1) * LoopArea(p.loops[i], plane);
    return area;
}

struct Box2 {
    // Starts inverted so the first point sets both corners; an empty loop leaves u0 > u1.
    double u0 = std::numeric_limits<double>::max(), v0 = std::numeric_limits<double>::max();
    double u1 = std::numeric_limits<double>::lowest(), v1 = std::numeric_limits<double>::lowest();
};

inline Box2 Bounds(const Loop3& loop, Plane plane) {
    Box2 b;
    for (const P3& p : loop) {
        const P2 q = InPlane(p, plane);
        b.u0 = std::min(b.u0, q.u);
        b.v0 = std::min(b.v0, q.v);
        b.u1 = std::max(b.u1, q.u);
        b.v1 = std::max(b.v1, q.v);
    }
    return b;
}

inline double Perimeter(const Loop3& loop) {
    double l = 0;
    // Sums the lengths of consecutive segments in 3D. Only the repeated closing point adds the
    // side back to the start, so an open loop leaves that side out.
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        const P3 d = loop[i + 1] - loop[i];
        l += std::sqrt(Dot(d, d));
    }
    return l;
}

} // namespace quolix_test
