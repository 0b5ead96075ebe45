/*
 * Turns each loop into a kernel contour of lines and picks the made contour with the largest
 * perimeter as the outline. The other made contours are passed to sgSurfaces::Face as holes. The
 * contours are held by unique_ptrs that call sgCObject::DeleteObject when the function returns;
 * the face goes to the caller.
 */
#include "MakeFaceFromLoops.h"

#include "sgCore.h"

#include <cfloat>
#include <cstddef>

namespace {

struct ContourDeleter {
    void operator()(sgCContour* c) const { sgCObject::DeleteObject(c); }
};
using ContourPtr = std::unique_ptr<sgCContour, ContourDeleter>;

// Lines between consecutive points (those the kernel refuses are skipped)
// joined into one contour.
ContourPtr MakeContour(const Loop& loop, double& perimeter) {
    perimeter = 0.0;
    std::vector<sgCObject*> lines;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        const SG_POINT& p = loop[i];
        const SG_POINT& q = loop[i + 1];
        // Only lines the kernel creates count toward the perimeter, so a loop with degenerate
        // segments can have a shorter perimeter than its points suggest.
        if (sgCLine* line = sgCLine::Create(p.x, p.y, p.z, q.x, q.y, q.z)) {
            perimeter += sgSpaceMath::PointsDistance(line->p1, line->p2);
            lines.push_back(line);
        }
    }
    sgCContour* contour = sgCContour::CreateContour(lines.data(), static_cast<int>(lines.size()));
    // When joining fails, the lines made are deleted here.
    if (!contour)
        for (sgCObject* line : lines)
            sgCObject::DeleteObject(line);
    return ContourPtr(contour);
}

} // namespace

int32_t OuterLoopIndex(const std::vector<LoopOutline>& outlines) {
    int32_t outer = 0;
    // Starting at -DBL_MAX lets any made loop win, even one of zero perimeter. The strict
    // comparison keeps the first of equal loops.
    double best = -DBL_MAX;
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (outlines[i].made && outlines[i].perimeter > best) {
            outer = static_cast<int32_t>(i);
            best = outlines[i].perimeter;
        }
    return outer;
}

LoopFace MakeFaceFromLoops(const std::vector<Loop>& loops) {
    std::vector<ContourPtr> contours;
    std::vector<LoopOutline> outlines;
    for (const Loop& loop : loops) {
        LoopOutline outline;
        contours.push_back(MakeContour(loop, outline.perimeter));
        outline.made = contours.back() != nullptr;
        outlines.push_back(outline);
    }
    LoopFace result;
    result.outerIndex = OuterLoopIndex(outlines);
    const std::size_t outer = static_cast<std::size_t>(result.outerIndex);
    // With no made contour, face stays null and outerIndex stays 0.
    if (outer >= contours.size() || !contours[outer])
        return result;
    std::vector<const sgCContour*> holes;
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (i != outer && contours[i])
            holes.push_back(contours[i].get());
    // A null hole array is passed when there are no holes.
    result.face = sgSurfaces::Face(*contours[outer], holes.empty() ? nullptr : holes.data(),
                                   static_cast<int>(holes.size()));
    return result;
}
