/*
 * Subtracts one polygon from another through Boost.Geometry. Each contour becomes a ring of
 * straight edges, with every arc replaced by points from ArcInnerPoints. The rings are corrected
 * to the orientation and closure Boost expects, and the difference is turned back into polygons
 * whose contours hold only straight edges. Any std::exception from the conversion or from Boost
 * becomes APIERR_GENERAL.
 */
#include "Geometry/CorePolygon2D.h"

#include "Geometry/Arc2D.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <exception>

namespace Geometry {
namespace CorePolygon2D {

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
// Counter-clockwise outlines, open rings (first point not repeated).
using BgPolygon = bg::model::polygon<BgPoint, false, false>;
using BgMultiPolygon = bg::model::multi_polygon<BgPolygon>;
using BgRing = BgPolygon::ring_type;

constexpr double TwoPi = 6.283185307179586;

// The contour with its arcs followed by straight steps.
BgRing ToRing(const Contour2D& contour) {
    BgRing ring;
    const std::size_t n = contour.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const API_Coord& p = contour.vertices[i];
        ring.push_back(BgPoint(p.x, p.y));
        const double angle = contour.ArcAngle(i);
        if (angle == 0.0)
            continue;
        // An arc gets a share of ArcStepsPerTurn in proportion to its sweep, rounded up, so a
        // quarter turn takes ceil(ArcStepsPerTurn / 4) steps; a count below 2 adds no points and
        // leaves the chord.
        const int steps = static_cast<int>(std::ceil(std::fabs(angle) / TwoPi * ArcStepsPerTurn));
        std::vector<API_Coord> inner;
        // The modulo makes the last vertex's arc run back to the first vertex.
        ArcInnerPoints(p, contour.vertices[(i + 1) % n], angle, steps, &inner);
        for (const API_Coord& q : inner)
            ring.push_back(BgPoint(q.x, q.y));
    }
    return ring;
}

BgPolygon ToBoost(const Polygon2D& polygon) {
    BgPolygon result;
    result.outer() = ToRing(polygon.outline);
    for (const Contour2D& hole : polygon.holes)
        if (!hole.vertices.empty())
            result.inners().push_back(ToRing(hole));
    // correct fixes ring orientation and closure to match the polygon type, so input contours may
    // run either way.
    bg::correct(result);
    return result;
}

Contour2D FromRing(const BgRing& ring) {
    Contour2D contour;
    for (const BgPoint& p : ring)
        contour.vertices.push_back({p.x(), p.y()});
    return contour;
}

} // namespace

GSErrCode Substract(const Polygon2D& polygon, const Polygon2D& cut, GS::Array<Polygon2D>& pieces) {
    if (polygon.IsEmpty())
        return NoError;
    try {
        const BgPolygon from = ToBoost(polygon);
        const BgPolygon hole = ToBoost(cut);
        // With an empty cut or no overlap the input is passed on unchanged, arcs included.
        if (cut.IsEmpty() || !bg::intersects(from, hole)) {
            pieces.Push(polygon);
            return NoError;
        }
        BgMultiPolygon rest;
        bg::difference(from, hole, rest);
        // Pieces are collected separately first so that a throw during conversion adds nothing to
        // pieces.
        GS::Array<Polygon2D> found;
        for (const BgPolygon& piece : rest) {
            // Every piece keeps the flags of the polygon it was cut from.
            Polygon2D result(polygon.flags);
            result.outline = FromRing(piece.outer());
            for (const BgRing& inner : piece.inners())
                result.holes.push_back(FromRing(inner));
            found.Push(std::move(result));
        }
        for (Polygon2D& piece : found)
            pieces.Push(std::move(piece));
        return NoError;
    } catch (const std::exception&) {
        return APIERR_GENERAL;
    }
}

} // namespace CorePolygon2D
} // namespace Geometry
