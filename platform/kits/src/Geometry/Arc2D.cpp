/*
 * Finds the centre of a circular arc from its two endpoints and signed sweep angle. That centre is
 * used to place intermediate points along the arc and to grow a bounding box by the arc's extreme
 * points. Positive angles turn counter-clockwise, as in Turned. Angles smaller in size than
 * MinArcAngle, or NaN, count as straight and have no centre.
 */
#include "Geometry/Arc2D.h"

#include <cmath>

namespace Geometry {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MinArcAngle = 1e-10;

// Rotates p about centre by angle radians, counter-clockwise for positive angles.
API_Coord Turned(const API_Coord& p, const API_Coord& centre, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

} // namespace

bool ArcGetOrigo(const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo) {
    // The test is negated so that a NaN angle is rejected too.
    if (!(std::fabs(angle) >= MinArcAngle)) {
        *origo = {0.0, 0.0};
        return false;
    }
    // The centre lies on the chord's bisector, cot(angle / 2) half-chords to
    // its left.
    const double k = std::cos(angle / 2.0) / std::sin(angle / 2.0);
    // Example: from (1,0) to (0,1) with angle pi/2, k is 1 and the centre comes out as (0,0).
    origo->x = (begC->x + endC->x - (endC->y - begC->y) * k) / 2.0;
    origo->y = (begC->y + endC->y + (endC->x - begC->x) * k) / 2.0;
    return true;
}

void ArcInnerPoints(const API_Coord& begC, const API_Coord& endC, double angle, int n,
                    std::vector<API_Coord>* points) {
    API_Coord centre{};
    // Appends n - 1 evenly spaced points and leaves out the endpoints; with n = 4 and angle pi/2
    // the points lie pi/8, pi/4 and 3pi/8 around from begC.
    if (n < 2 || !ArcGetOrigo(&begC, &endC, angle, &centre))
        return;
    for (int k = 1; k < n; ++k)
        points->push_back(Turned(begC, centre, k * angle / n));
}

void ArcExtendBox(const API_Coord& begC, const API_Coord& endC, double angle, Box2DData* box) {
    ExtendBox(box, begC);
    ExtendBox(box, endC);
    API_Coord centre{};
    if (!ArcGetOrigo(&begC, &endC, angle, &centre))
        return;
    const double r = std::hypot(begC.x - centre.x, begC.y - centre.y);
    const double start = std::atan2(begC.y - centre.y, begC.x - centre.x);
    // Every axis direction the arc sweeps over is an extreme of the box.
    for (int quarter = -8; quarter <= 8; ++quarter) {
        const double direction = quarter * Pi / 2.0;
        const double swept = angle > 0 ? direction - start : start - direction;
        // Endpoint directions are excluded because the endpoints are already in the box; from
        // (1,0) to (-1,0) with angle pi the centre is (0,0), and only direction pi/2 qualifies,
        // adding (0,1).
        if (swept > 0.0 && swept < std::fabs(angle))
            ExtendBox(box,
                      {centre.x + r * std::cos(direction), centre.y + r * std::sin(direction)});
    }
}

} // namespace Geometry
