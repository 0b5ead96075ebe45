// Layer band of a curved wall: a ring about the arc centre between the outer
// radius less the start depth and less the end depth, following the facets
// of the wall's body.
#pragma once

#include "KernelPtr.h"
#include "WallRequest.h"

#include <picojson.h>

#include <vector>

namespace quolix {

// Most points an arc polyline may have; a wall that would need more gets no band.
constexpr int kMaxArcPoints = 10000;

// atan2 of point - centre in [0, 2 pi).
double PolarAngle(const SG_POINT& centre, const SG_POINT& point);

// Largest arc radius of the plan polygon's records; the lowest finite double
// when it has no arc record.
double OuterRadius(const picojson::array& polygon2d);

// Body vertices within 0.01 of the outer radius, relative to the centre, z = 0.
std::vector<SG_POINT> RimPoints(const std::vector<SG_POINT>& vertices, const SG_POINT& centre,
                                double radius);

// Rim points sorted by angle from startAngle, near duplicates dropped.
void SortRimPoints(std::vector<SG_POINT>& points, double startAngle, double endAngle);

// The angular step that repeats most between neighbouring rim points.
double DominantAngularStep(std::vector<SG_POINT> points, double startAngle, double endAngle);

// Polyline on the radius from 2 degrees before first to 2 degrees past last,
// inner points at odd multiples of half a step from first. A wall that
// reaches before radians before first and after radians past last has its
// polyline widened by as much, the inner points keeping their places.
// Answers the point count; 0 (and no points) when the step cannot cover the
// sweep within kMaxArcPoints.
int ArcPoints(const SG_POINT& first, const SG_POINT& last, double radius, double step,
              std::vector<SG_POINT>& points, double before = 0.0, double after = 0.0);

// Whether more rim points lie on the clockwise way from startAngle to
// endAngle than on the counter-clockwise way.
bool RunsClockwise(const std::vector<SG_POINT>& rim, double startAngle, double endAngle);

// How far (radians) points reach before the first and past the last rim
// point of the counter-clockwise run first .. last; points relative to the
// centre.
struct WallReach {
    double before = 0.0;
    double after = 0.0;
};
WallReach ReachPastRim(const SG_POINT& first, const SG_POINT& last,
                       const std::vector<SG_POINT>& points);

// Closed cross-section of the band (absolute plan coordinates, z = 0) from
// arc points in ring order: outer side pulled in by q, inner side by r.
std::vector<SG_POINT> RingPolygon(const std::vector<SG_POINT>& arc, const SG_POINT& centre,
                                  double q, double r);

SG_POINT ArcCentre(const picojson::value& request);

// None when the wall has too few rim points or no usable step, or when the
// ring would reach round onto itself (walls of more than about 355.5 degrees).
KernelPtr<sgC3DObject> BuildCurvedBand(const picojson::value& request, const WallLayer& layer,
                                       const std::vector<SG_POINT>& vertices);

} // namespace quolix
