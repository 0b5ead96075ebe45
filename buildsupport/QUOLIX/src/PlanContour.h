// Kernel contours from point lists. Lines the kernel refuses are skipped and
// traced.
#pragma once

#include "KernelPtr.h"

#include <picojson.h>

#include <cstddef>
#include <vector>

namespace quolix {

// Lines from each point to the next and from the last back to the first.
KernelPtr<sgCContour> ClosedPlanContour(const SG_POINT* points, std::size_t count);

// Lines between consecutive points of a loop whose last point repeats its
// first (n - 1 lines); perimeter := the summed length of the lines made.
KernelPtr<sgCContour> LoopContour(const std::vector<SG_POINT>& loop, double& perimeter);

// The solid swept by a closed contour along sweep; none without a contour.
KernelPtr<sgC3DObject> SweptBand(const sgCContour* contour, const SG_POINT& sweep);

// {x, y, 0} of a request's point object.
SG_POINT PlanPoint(const picojson::value& point);

} // namespace quolix
