// Roof request routine: the underside of a layer parallel to the roof plane,
// laid into the horizontal plane.
#pragma once

#include "KernelPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quolix {

struct LoopContours {
    int32_t outerIndex = 0;
    KernelPtr<sgCContour> outer;
    std::vector<KernelPtr<sgCContour>> holes;
};

// Kernel contours of closed point loops; the outer one is the one of largest
// perimeter, the first of several equal ones. The loops are emptied.
LoopContours MakeContoursFromLoops(std::vector<std::vector<SG_POINT>>& loops);

// 0, or 1 when no face of the body lies in the roof plane.
int32_t BuildRoofPolygons(std::string_view request, std::string& answer);

} // namespace quolix
