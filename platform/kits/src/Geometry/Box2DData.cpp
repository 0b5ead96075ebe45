/*
 * Axis-aligned box helpers in which the empty box has its minimum at +infinity and its maximum at
 * -infinity, so the first ExtendBox sets both corners to that point.
 */
#include "Geometry/Box2DData.h"

#include <algorithm>
#include <limits>

namespace Geometry {

Box2DData EmptyBox() {
    const double inf = std::numeric_limits<double>::infinity();
    return {inf, inf, -inf, -inf};
}

bool IsEmptyBox(const Box2DData& box) {
    // The negated form also counts a box holding NaN as empty.
    return !(box.xMin <= box.xMax && box.yMin <= box.yMax);
}

void ExtendBox(Box2DData* box, const API_Coord& point) {
    box->xMin = std::min(box->xMin, point.x);
    box->yMin = std::min(box->yMin, point.y);
    box->xMax = std::max(box->xMax, point.x);
    box->yMax = std::max(box->yMax, point.y);
}

} // namespace Geometry
