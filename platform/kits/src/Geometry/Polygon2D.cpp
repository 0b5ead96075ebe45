/*
 * Area and bounding-box calculations for polygons made of contours whose edges may be circular
 * arcs. Each arc edge adds its chord through the shoelace sum. It also adds the signed circular
 * segment between chord and arc, with the centre found by ArcGetOrigo.
 */
#include "Geometry/Polygon2D.h"

#include "Geometry/Arc2D.h"

#include <cmath>

namespace Geometry {

namespace {

// The signed area between an arc and its chord: r^2 / 2 (a - sin a).
double SegmentArea(const API_Coord& p, const API_Coord& q, double angle) {
    API_Coord centre{};
    if (!ArcGetOrigo(&p, &q, angle, &centre))
        return 0.0;
    // r2 is the squared radius; an arc too flat to have a centre adds nothing.
    const double r2 = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
    return r2 / 2.0 * (angle - std::sin(angle));
}

} // namespace

bool Contour2D::HasArcs() const {
    for (double angle : arcAngles)
        if (angle != 0.0)
            return true;
    return false;
}

double Contour2D::SignedArea() const {
    const std::size_t n = vertices.size();
    double twice = 0.0;
    double segments = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const API_Coord& p = vertices[i];
        const API_Coord& q = vertices[(i + 1) % n];
        // In the shoelace sum, counter-clockwise contours come out positive: the unit square
        // (0,0), (1,0), (1,1), (0,1) sums to 2, giving area 1.
        twice += p.x * q.y - q.x * p.y;
        if (ArcAngle(i) != 0.0)
            segments += SegmentArea(p, q, ArcAngle(i));
    }
    return twice / 2.0 + segments;
}

double Polygon2D::CalcArea() const {
    // Absolute values make the result the same whichever way the outline and holes run.
    double area = std::fabs(outline.SignedArea());
    for (const Contour2D& hole : holes)
        area -= std::fabs(hole.SignedArea());
    return area;
}

Box2DData Polygon2D::GetBoundBox() const {
    Box2DData box = EmptyBox();
    const std::size_t n = outline.vertices.size();
    // Only the outline is visited; arc edges also add the arc's axis extremes.
    for (std::size_t i = 0; i < n; ++i) {
        const API_Coord& p = outline.vertices[i];
        ExtendBox(&box, p);
        if (outline.ArcAngle(i) != 0.0)
            ArcExtendBox(p, outline.vertices[(i + 1) % n], outline.ArcAngle(i), &box);
    }
    return box;
}

} // namespace Geometry
