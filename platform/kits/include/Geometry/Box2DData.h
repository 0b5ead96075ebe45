// An axis-aligned box of the plane.
#pragma once

#include "acapi/HostTypes.h"

#include <vector>

namespace Geometry {

struct Box2DData {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// A box that holds nothing: every point widens it.
Box2DData EmptyBox();
bool IsEmptyBox(const Box2DData& box);
void ExtendBox(Box2DData* box, const API_Coord& point);

} // namespace Geometry
