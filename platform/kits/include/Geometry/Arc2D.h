// Arcs of the plane given by their two end points and the signed angle they
// turn by (radians, counter-clockwise when positive).
#pragma once

#include "Geometry/Box2DData.h"
#include "acapi/HostTypes.h"

#include <vector>

namespace Geometry {

// The centre of the arc from begC to endC turning by angle: left of the
// chord for a positive angle, right of it for a negative one, the chord's
// midpoint for a half circle. An angle too small to bend the chord (below
// 1e-10 in magnitude) has no centre: false, origo := (0, 0).
bool ArcGetOrigo(const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo);

// The points that split the arc into n equal steps, its end points left out
// (n - 1 points); the arc's end points are not appended. Nothing for an arc
// without centre or n < 2.
void ArcInnerPoints(const API_Coord& begC, const API_Coord& endC, double angle, int n,
                    std::vector<API_Coord>* points);

// Widens box to hold the whole arc (its end points and the extremes it passes).
void ArcExtendBox(const API_Coord& begC, const API_Coord& endC, double angle, Box2DData* box);

} // namespace Geometry
