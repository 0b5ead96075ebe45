/*
 * Builds closed polyhedral bodies from planar faces, and turns memo plan polygons into faceted
 * point contours. BodyBuilder collects points with AddVertex and faces with AddFace, which puts
 * each face's loops in order and orients them. Finish must come last. It uses the shared vertex
 * numbers to drop points that only split a straight edge, numbers the remaining vertices and edges
 * from 1, and writes each face as signed edge references with a unit normal. FacetedContours
 * checks the 1-based contour layout of a PlanPolygon and replaces every arc with straight facets,
 * whose count comes from ArcFacets; PlanPrism starts from these contours.
 */
#include "model/BodyBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace hostsim {
namespace {

constexpr double kPi = 3.14159265358979323846;

API_Coord3D Minus(const API_Coord3D& a, const API_Coord3D& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const API_Coord3D& a, const API_Coord3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const API_Coord3D& a) {
    return std::sqrt(Dot(a, a));
}

// Newell's normal of a closed loop. Its length is twice the loop's area, and it points along the
// loop's counter-clockwise sense by the right-hand rule. Collinear points add nothing to it.
// Example: the unit square (0,0),(1,0),(1,1),(0,1) at z = 0 gives (0,0,2).
API_Coord3D Newell(const std::vector<API_Coord3D>& points, const std::vector<int>& loop) {
    API_Coord3D n{0, 0, 0};
    for (size_t i = 0; i < loop.size(); ++i) {
        const API_Coord3D& a = points[loop[i]];
        const API_Coord3D& b = points[loop[(i + 1) % loop.size()]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Shoelace area, positive when the contour runs counter-clockwise; the unit square taken
// counter-clockwise gives 1.
double SignedArea(const std::vector<API_Coord>& c) {
    double a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const API_Coord& p = c[i];
        const API_Coord& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

} // namespace

// Equal points are not merged, so callers must reuse a number for a corner that faces share;
// otherwise Finish cannot see the shared edges.
int BodyBuilder::AddVertex(const API_Coord3D& p) {
    vertices_.push_back(p);
    return static_cast<int>(vertices_.size()) - 1;
}

void BodyBuilder::AddFace(std::vector<std::vector<int>> loops, const API_Coord3D& outward) {
    if (loops.empty())
        return;
    size_t outline = 0;
    // Starting below zero means the first loop is taken even when every loop has zero area.
    double best = -1;
    for (size_t i = 0; i < loops.size(); ++i) {
        const double area = Length(Newell(vertices_, loops[i]));
        if (area > best) {
            best = area;
            outline = i;
        }
    }
    // The outline moves to the front because Finish writes loops[0] first and takes the face
    // normal from it.
    std::swap(loops[0], loops[outline]);
    // Reverses the outline when it runs clockwise about outward.
    if (Dot(Newell(vertices_, loops[0]), outward) < 0)
        std::reverse(loops[0].begin(), loops[0].end());
    const API_Coord3D normal = Newell(vertices_, loops[0]);
    // A hole that runs in the outline's sense is reversed. A hole whose normal is exactly square
    // to the outline's (dot 0) is left as it is.
    for (size_t i = 1; i < loops.size(); ++i)
        if (Dot(Newell(vertices_, loops[i]), normal) > 0)
            std::reverse(loops[i].begin(), loops[i].end());
    faces_.push_back(std::move(loops));
}

ElementBody BodyBuilder::Finish() const {
    // A vertex with two neighbours in line with it only splits an edge.
    std::vector<std::set<int>> neighbours(vertices_.size());
    for (const auto& face : faces_)
        for (const auto& loop : face)
            for (size_t i = 0; i < loop.size(); ++i) {
                const int a = loop[i], b = loop[(i + 1) % loop.size()];
                neighbours[a].insert(b);
                neighbours[b].insert(a);
            }
    std::vector<bool> dropped(vertices_.size(), false);
    for (size_t v = 0; v < vertices_.size(); ++v) {
        if (neighbours[v].size() != 2)
            continue;
        // The set is ordered, so begin and rbegin are the vertex's two distinct neighbours.
        const int a = *neighbours[v].begin(), b = *neighbours[v].rbegin();
        const API_Coord3D da = Minus(vertices_[a], vertices_[v]);
        const API_Coord3D db = Minus(vertices_[b], vertices_[v]);
        // A vertex is dropped only when its neighbours lie on opposite sides of it, on one line
        // (sine of the angle at most 1e-9). Example: a(0,0,0), v(1,0,0), b(3,0,0) give
        // da=(-1,0,0), db=(2,0,0), cross 0 and dot -2, so v is dropped.
        if (Length(Cross(da, db)) > 1e-9 * Length(da) * Length(db) || Dot(da, db) >= 0)
            continue;
        dropped[v] = true;
        // Joins a and b directly, so a run of collinear points disappears one point at a time. For
        // a-v-w-b, dropping v leaves w with neighbours a and b, and w is then dropped too.
        neighbours[a].erase(int(v));
        neighbours[b].erase(int(v));
        neighbours[a].insert(b);
        neighbours[b].insert(a);
    }

    ElementBody body;
    // Output numbers start at 1. A dropped vertex, or one that no face uses, keeps 0 and is not
    // written.
    std::vector<int32_t> number(vertices_.size(), 0);
    for (size_t v = 0; v < vertices_.size(); ++v)
        if (!dropped[v] && !neighbours[v].empty()) {
            body.vertices.push_back(vertices_[v]);
            number[v] = static_cast<int32_t>(body.vertices.size());
        }

    std::map<std::pair<int32_t, int32_t>, int32_t> edgeOf;
    // Each unordered vertex pair gets one 1-based edge, stored in the direction of its first use.
    auto edgeRef = [&](int32_t a, int32_t b) {
        const auto key = std::minmax(a, b);
        auto it = edgeOf.find(key);
        if (it == edgeOf.end()) {
            body.edges.push_back({a, b});
            it = edgeOf.emplace(key, static_cast<int32_t>(body.edges.size())).first;
        }
        // The reference is positive when the loop runs along the stored edge and negative against
        // it. Example: the edge stored as {3,5} with index 1 is referenced as -1 by a loop going 5
        // -> 3.
        return body.edges[it->second - 1].vert1 == a ? it->second : -it->second;
    };
    for (const auto& face : faces_) {
        std::vector<int32_t> refs;
        for (size_t l = 0; l < face.size(); ++l) {
            std::vector<int32_t> loop;
            for (int v : face[l])
                if (!dropped[v])
                    loop.push_back(number[v]);
            // A 0 reference separates each hole from the loop before it.
            if (l > 0)
                refs.push_back(0);
            for (size_t i = 0; i < loop.size(); ++i)
                refs.push_back(edgeRef(loop[i], loop[(i + 1) % loop.size()]));
        }
        body.polygons.push_back(std::move(refs));
        // The normal comes from the full outline loop; dropped collinear points do not change its
        // Newell vector. AddFace has already turned that loop to run counter-clockwise about the
        // outward direction.
        const API_Coord3D n = Newell(vertices_, face[0]);
        const double length = Length(n);
        body.normals.push_back({n.x / length, n.y / length, n.z / length});
    }
    return body;
}

// The 1e-9 keeps an exact multiple from rounding up. Example: pi/2 is 0.25 turns, so 0.25 * 72 =
// 18 facets.
int ArcFacets(double arcAngle) {
    const double turns = std::fabs(arcAngle) / (2 * kPi);
    return std::max(1, static_cast<int>(std::ceil(turns * kArcFacetsPerTurn - 1e-9)));
}

// Coordinates are 1-based: contour k runs from coords[ends[k-1]+1] to coords[ends[k]], and its
// last point repeats its first. coords[0] belongs to no contour, so the finiteness check starts at
// 1.
std::vector<std::vector<API_Coord>> FacetedContours(const PlanPolygon& polygon,
                                                    const char* element) {
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument(std::string(element) + " outline: " + what);
    };
    const auto& ends = polygon.contourEnds;
    const auto& coords = polygon.coords;
    if (ends.size() < 2 || ends[0] != 0)
        fail("contour ends must start with 0 and name at least one contour");
    if (ends.back() >= static_cast<int32_t>(coords.size()))
        fail("a contour ends beyond the coordinates");
    for (size_t i = 1; i < coords.size(); ++i)
        if (!std::isfinite(coords[i].x) || !std::isfinite(coords[i].y))
            fail("coordinate " + std::to_string(i) + " is not finite");
    for (const OutlineArc& arc : polygon.arcs) {
        // Finds the first contour end at or past begIndex, which is the contour holding the arc's
        // start. Example: ends {0,5} and an arc 4 -> 5 pass; an arc 5 -> 6 finds end 5 and fails
        // because 6 > 5.
        const auto contour = std::upper_bound(ends.begin(), ends.end(), arc.begIndex - 1);
        if (arc.endIndex != arc.begIndex + 1 || arc.begIndex < 1 || contour == ends.end() ||
            arc.endIndex > *contour)
            fail("arc " + std::to_string(arc.begIndex) + " -> " + std::to_string(arc.endIndex) +
                 " does not join neighbours of one contour");
        // A full turn would make sin(angle/2) zero in the centre formula below.
        if (!std::isfinite(arc.arcAngle) || std::fabs(arc.arcAngle) >= 2 * kPi)
            fail("arc angle must be finite and less than a full turn");
    }

    std::vector<std::vector<API_Coord>> contours;
    for (size_t k = 1; k < ends.size(); ++k) {
        const int32_t first = ends[k - 1] + 1, last = ends[k];
        // Example: ends {0,5} gives first 1 and last 5; point 5 repeats point 1, which leaves four
        // corners, so 5 - 1 = 4 passes.
        if (last - first < 3)
            fail("contour " + std::to_string(k) + " has fewer than three corners");
        if (coords[first].x != coords[last].x || coords[first].y != coords[last].y)
            fail("contour " + std::to_string(k) + " does not end at its first point");
        std::vector<API_Coord> points;
        // Skips a point within 1e-9 of the previous one, so arc points and corners that meet are
        // not doubled.
        auto add = [&](const API_Coord& p) {
            if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-9)
                points.push_back(p);
        };
        // Each edge adds its start and any inner arc points. The edge's end is added as the next
        // edge's start; the closing repeat of the first point is handled below.
        for (int32_t i = first; i < last; ++i) {
            const API_Coord a = coords[i], b = coords[i + 1];
            add(a);
            for (const OutlineArc& arc : polygon.arcs) {
                if (arc.begIndex != i || arc.arcAngle == 0)
                    continue;
                const double dx = b.x - a.x, dy = b.y - a.y;
                // The centre lies cot(angle/2) * chord / 2 from the chord's midpoint, to the left
                // of a -> b for a positive angle. Example: a(0,0), b(2,0) with angle pi gives cot
                // 0 and centre (1,0), radius 1.
                const double cot = std::cos(arc.arcAngle / 2) / std::sin(arc.arcAngle / 2) / 2;
                const API_Coord c{(a.x + b.x) / 2 - dy * cot, (a.y + b.y) / 2 + dx * cot};
                const int n = ArcFacets(arc.arcAngle);
                // Only the n - 1 inner points are added, each found by rotating a about the centre
                // by angle * f / n.
                for (int f = 1; f < n; ++f) {
                    const double t = arc.arcAngle * f / n;
                    add({c.x + (a.x - c.x) * std::cos(t) - (a.y - c.y) * std::sin(t),
                         c.y + (a.x - c.x) * std::sin(t) + (a.y - c.y) * std::cos(t)});
                }
                // Only the first arc listed for an edge is used.
                break;
            }
        }
        // Drops the last point when it lands on the first, which happens after the contour's
        // closing coordinate has been added.
        if (points.size() > 1 && std::hypot(points.back().x - points.front().x,
                                            points.back().y - points.front().y) <= 1e-9)
            points.pop_back();
        const double area = SignedArea(points);
        if (points.size() < 3 || std::fabs(area) < 1e-12)
            fail("contour " + std::to_string(k) + " has no area");
        // Turns the outline (k = 1) counter-clockwise and every hole clockwise.
        if ((k == 1) != (area > 0))
            std::reverse(points.begin(), points.end());
        contours.push_back(std::move(points));
    }
    return contours;
}

} // namespace hostsim
