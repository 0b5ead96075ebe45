/*
 * Checks a plan polygon for edges that cross or touch and for holes outside the outline, using
 * straight pieces. Pieces cuts arcs the way FacetedContours does, with the same centre and
 * ArcFacets count, and tags each piece with its contour, 1-based edge and position. PolygonProblem
 * compares every pair of pieces with Meet, skipping pieces that are neighbours along one contour.
 * It then tests one point of each hole against the outline with Inside and returns the first
 * problem found as a message.
 */
#include "model/PolygonCheck.h"

#include "model/BodyBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hostsim {
namespace {

// One straight piece of a contour: an edge, or a facet of an arc edge.
struct Piece {
    API_Coord a, b;
    int contour = 0, edge = 0; // from 1
    int order = 0;             // position along its contour
};

// Twice the signed area of o, a, b: positive when b lies left of o -> a.
double Cross(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Bounding-box test with a margin; it decides a touch only once the point is known to lie on the
// line.
bool Within(const API_Coord& p, const API_Coord& a, const API_Coord& b, double eps) {
    return std::min(a.x, b.x) - eps <= p.x && p.x <= std::max(a.x, b.x) + eps &&
           std::min(a.y, b.y) - eps <= p.y && p.y <= std::max(a.y, b.y) + eps;
}

// Proper crossings and touches; scale sets the tolerance of "on the line".
bool Meet(const Piece& p, const Piece& q, double scale) {
    // Cross products grow with length squared, so the "on the line" tolerance uses scale squared.
    const double eps = 1e-12 * scale * scale;
    const double d1 = Cross(p.a, p.b, q.a), d2 = Cross(p.a, p.b, q.b);
    const double d3 = Cross(q.a, q.b, p.a), d4 = Cross(q.a, q.b, p.b);
    // A proper crossing: the ends of each piece lie strictly on opposite sides of the other's
    // line.
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
        ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    // A touch: an end point on the other piece's line and within its box. This catches
    // T-junctions, shared end points and collinear overlaps. Example: p (0,0)-(2,0) and q
    // (1,0)-(1,1) give d1 = 0 with q.a inside p's box.
    const double lin = 1e-9 * scale;
    return (std::fabs(d1) <= eps && Within(q.a, p.a, p.b, lin)) ||
           (std::fabs(d2) <= eps && Within(q.b, p.a, p.b, lin)) ||
           (std::fabs(d3) <= eps && Within(p.a, q.a, q.b, lin)) ||
           (std::fabs(d4) <= eps && Within(p.b, q.a, q.b, lin));
}

// Appends each contour's piece count to counts, in contour order.
std::vector<Piece> Pieces(const PlanPolygon& polygon, std::vector<int>* counts) {
    std::vector<Piece> pieces;
    for (std::size_t k = 1; k < polygon.contourEnds.size(); ++k) {
        const int32_t first = polygon.contourEnds[k - 1] + 1, last = polygon.contourEnds[k];
        int order = 0;
        for (int32_t i = first; i < last; ++i) {
            const API_Coord a = polygon.coords[static_cast<std::size_t>(i)];
            const API_Coord b = polygon.coords[static_cast<std::size_t>(i + 1)];
            double angle = 0;
            for (const auto& arc : polygon.arcs)
                if (arc.begIndex == i)
                    angle = arc.arcAngle;
            const int edge = i - first + 1;
            if (angle == 0) {
                pieces.push_back({a, b, static_cast<int>(k), edge, order++});
                continue;
            }
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double cot = std::cos(angle / 2) / std::sin(angle / 2) / 2;
            const API_Coord c{(a.x + b.x) / 2 - dy * cot, (a.y + b.y) / 2 + dx * cot};
            const int n = ArcFacets(angle);
            API_Coord from = a;
            // The last facet ends exactly at b, so consecutive edges share exact end points.
            for (int f = 1; f <= n; ++f) {
                const double t = angle * f / n;
                const API_Coord to =
                    f == n ? b
                           : API_Coord{c.x + (a.x - c.x) * std::cos(t) - (a.y - c.y) * std::sin(t),
                                       c.y + (a.x - c.x) * std::sin(t) + (a.y - c.y) * std::cos(t)};
                pieces.push_back({from, to, static_cast<int>(k), edge, order++});
                from = to;
            }
        }
        counts->push_back(order);
    }
    return pieces;
}

// Even-odd ray cast towards +x. The half-open y test counts a vertex on the ray once and skips
// horizontal pieces, so the division never sees zero.
bool Inside(const API_Coord& p, const std::vector<Piece>& pieces, int contour) {
    bool in = false;
    for (const auto& s : pieces)
        if (s.contour == contour && ((s.a.y > p.y) != (s.b.y > p.y)) &&
            p.x < s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y))
            in = !in;
    return in;
}

std::string EdgeName(const Piece& p) {
    return "contour " + std::to_string(p.contour) + " edge " + std::to_string(p.edge);
}

} // namespace

std::string PolygonProblem(const PlanPolygon& polygon) {
    // Slot 0 is a placeholder, so counts[k] belongs to contour k.
    std::vector<int> counts{0}; // pieces per contour, from 1
    const std::vector<Piece> pieces = Pieces(polygon, &counts);
    // The largest coordinate sets the tolerances; the floor keeps them above zero when every
    // coordinate is 0.
    double scale = 1e-6;
    for (const auto& p : pieces)
        scale = std::max({scale, std::fabs(p.a.x), std::fabs(p.a.y)});
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& p = pieces[i];
            const Piece& q = pieces[j];
            if (p.contour == q.contour) {
                // Neighbours along the contour share an end point.
                const int n = counts[static_cast<std::size_t>(p.contour)];
                const int gap = std::abs(p.order - q.order);
                // Neighbours include the first and last pieces, joined through the closing point.
                // Example: with n = 4, orders 0 and 3 differ by 3 = n - 1.
                if (gap == 1 || gap == n - 1)
                    continue;
            }
            if (Meet(p, q, scale))
                return EdgeName(p) + " crosses " + EdgeName(q);
        }
    // Contours from 2 on are holes. No piece crosses or touches another by now, so one point of a
    // hole settles whether all of it lies inside.
    for (std::size_t k = 2; k < counts.size(); ++k)
        for (const auto& p : pieces)
            if (p.contour == static_cast<int>(k)) {
                if (!Inside(p.a, pieces, 1))
                    return "contour " + std::to_string(k) + " (a hole) lies outside the outline";
                break;
            }
    return "";
}

} // namespace hostsim
