// Plain 2D helpers of the generation commands: distances, projection,
// rotation, angles. Points are API_Coord, segments API_Sector (s1 to s2).
#pragma once

#include "acapi/HostTypes.h"

// The centre of the arc from p0 to p1 turning by angle (radians, positive
// counter-clockwise). |angle| < 1e-5: no centre, centre := (0, 0), false.
// Within 1e-4 of a half turn the centre is the chord's midpoint.
bool ArcCentre(const API_Coord& p0, const API_Coord& p1, double angle, API_Coord* centre);

// (p1 - p0) x (p2 - p0): positive when p2 lies left of p0 -> p1.
double Orientation2D(const API_Coord& p0, const API_Coord& p1, const API_Coord& p2);

// Distance of (px, py) from the line through (x1, y1) and (x2, y2),
// negative on the left of the direction from the first to the second point.
double SignedLineDistance(double x1, double y1, double x2, double y2, double px, double py);
double LineDistance(double x1, double y1, double x2, double y2, double px, double py);

double PointDistance(const API_Coord& p, const API_Coord& q);

// The foot of the perpendicular from point onto the segment's line.
API_Coord ProjectPointToLine(const API_Coord& point, const API_Sector& segment);

// p turned counter-clockwise by angle about centre, or about the origin.
API_Coord RotatePointAbout(const API_Coord& p, const API_Coord& centre, double angle);
API_Coord RotatePoint(const API_Coord& p, double angle);

// b - a.
API_Coord VectorBetween(const API_Coord& a, const API_Coord& b);

// s1 and s2 exchanged.
API_Sector ReverseSegment(const API_Sector& segment);

// The angle between two plane vectors, from their cosine truncated to six
// decimals; 0 when either is shorter than 1e-5.
double AngleBetween2D(const API_Coord& v, const API_Coord& w);
