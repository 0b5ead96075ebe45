// Kernel contours from point lists. Lines the kernel refuses are skipped and
// traced.
#pragma once

#include "KernelPtr.h"

#include <picojson.h>

#include <cstddef>
#include <vector>

namespace quolix {

// Kernel lines gathered for one contour; owned until a contour takes them.
class LineList {
  public:
    explicit LineList(std::size_t capacity) { lines_.reserve(capacity); }

    // Makes the line a -> b; a line the kernel refuses is traced and left out.
    bool Add(const SG_POINT& a, const SG_POINT& b);

    // One contour of the lines made so far, which it then owns; without a
    // contour the lines are deleted. The list is empty afterwards.
    KernelPtr<sgCContour> MakeContour();

  private:
    std::vector<KernelPtr<sgCObject>> lines_;
};

// Lines from each point to the next and from the last back to the first.
KernelPtr<sgCContour> ClosedPlanContour(const SG_POINT* points, std::size_t count);

// Lines between consecutive points of a loop whose last point repeats its
// first (n - 1 lines); perimeter := the summed length of the lines made.
KernelPtr<sgCContour> LoopContour(const std::vector<SG_POINT>& loop, double& perimeter);

// The solid swept by a closed contour along sweep; none without a contour.
KernelPtr<sgC3DObject> SweptBand(const sgCContour* contour, const SG_POINT& sweep);

// The solid swept along sweep by the contour ClosedPlanContour makes of the
// points, made straight from them; none without a contour.
KernelPtr<sgC3DObject> ClosedPlanBand(const SG_POINT* points, std::size_t count,
                                      const SG_POINT& sweep);

// {x, y, 0} of a request's point object.
SG_POINT PlanPoint(const picojson::value& point);

} // namespace quolix
