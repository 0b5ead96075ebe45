/*
 * Pure plane-geometry functions on API_Coord and API_Sector values: arc centres, orientation, line
 * distances, projection, rotation and angles. They work in the caller's units. Each function uses
 * fixed tolerances in place of parameters.
 */
#include "generation/Plane2D.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

} // namespace

bool ArcCentre(const API_Coord& p0, const API_Coord& p1, double angle, API_Coord* centre) {
    if (std::fabs(angle) < 1e-5) {
        *centre = {0.0, 0.0};
        return false;
    }
    const API_Coord m{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
    // At a half turn the chord is a diameter, so its midpoint is the centre. Using tan(angle / 2)
    // here would divide by a near-infinite value.
    if (std::fabs(std::fabs(angle) - Pi) < 1e-4) {
        *centre = m;
        return true;
    }
    // The centre is the midpoint plus the half-chord turned a quarter turn and scaled by 1 /
    // tan(angle / 2); e.g. p0 (0,0), p1 (2,0), angle pi/2 gives t = 1 and centre (1,1).
    const double t = std::tan(angle / 2.0);
    *centre = {m.x - (m.y - p0.y) / t, m.y + (m.x - p0.x) / t};
    return true;
}

double Orientation2D(const API_Coord& p0, const API_Coord& p1, const API_Coord& p2) {
    return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
}

double SignedLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
    // This is the cross product divided by the segment's length; e.g. line (0,0) to (1,0) and
    // point (0,1) give (0 - 1 + 0) / 1 = -1, negative on the left.
    return ((y2 - y1) * px - (x2 - x1) * py + x2 * y1 - x1 * y2) / std::hypot(x2 - x1, y2 - y1);
}

double LineDistance(double x1, double y1, double x2, double y2, double px, double py) {
    return std::fabs(SignedLineDistance(x1, y1, x2, y2, px, py));
}

double PointDistance(const API_Coord& p, const API_Coord& q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

API_Coord ProjectPointToLine(const API_Coord& point, const API_Sector& segment) {
    const API_Coord& s1 = segment.s1;
    const API_Coord& s2 = segment.s2;
    // Lines within 1e-4 of vertical or horizontal are handled apart, so the slope m is only taken
    // for slanted lines.
    if (std::fabs(s2.x - s1.x) < 1e-4)
        return {s1.x, point.y};
    if (std::fabs(s2.y - s1.y) < 1e-4)
        return {point.x, s2.y};
    // The general case uses y = m x + k; e.g. the line y = x (m 1, k 0) and the point (2,0) give
    // the foot (1,1).
    const double m = (s2.y - s1.y) / (s2.x - s1.x);
    const double k = s1.y - m * s1.x;
    return {(point.y * m + point.x - k * m) / (m * m + 1.0),
            (m * m * point.y + m * point.x + k) / (m * m + 1.0)};
}

API_Coord RotatePointAbout(const API_Coord& p, const API_Coord& centre, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {centre.x + (p.x - centre.x) * c - (p.y - centre.y) * s,
            centre.y + (p.x - centre.x) * s + (p.y - centre.y) * c};
}

API_Coord RotatePoint(const API_Coord& p, double angle) {
    return RotatePointAbout(p, {0.0, 0.0}, angle);
}

API_Coord VectorBetween(const API_Coord& a, const API_Coord& b) {
    return {b.x - a.x, b.y - a.y};
}

API_Sector ReverseSegment(const API_Sector& segment) {
    return {segment.s2, segment.s1};
}

double AngleBetween2D(const API_Coord& v, const API_Coord& w) {
    const double lv = std::hypot(v.x, v.y);
    const double lw = std::hypot(w.x, w.y);
    if (lv < 1e-5 || lw < 1e-5)
        return 0.0;
    // Six decimals, truncated toward zero; a cosine that rounding left just
    // short of a sixth decimal (parallel vectors: 0.9999999999999998) counts
    // as reaching it.
    const double scaled = (v.x * w.x + v.y * w.y) / (lv * lw) * 1000000.0;
    // The 1e-6 nudge points away from zero before truncation; e.g. a cosine of 0.5 that arrives as
    // 499999.99999 becomes 500000, so k is 0.5 and the angle is pi/3.
    const double k = std::trunc(scaled + std::copysign(1e-6, scaled)) / 1000000.0;
    // After truncation k can only leave [-1, 1] through an input outside it. Such a k answers 0
    // instead of reaching acos.
    if (k < -1.0 || k > 1.0)
        return 0.0;
    return std::acos(k);
}
