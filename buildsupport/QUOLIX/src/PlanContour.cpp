/*
 * Builds kernel line contours and swept solids from point lists, and reads plan points out of
 * request objects. LineList owns each line it makes until MakeContour hands them all to a contour.
 * ClosedPlanContour feeds it a ring that wraps the last point back to the first, while LoopContour
 * feeds it consecutive pairs and sums their lengths. SweptBand extrudes a finished contour.
 * ClosedPlanBand builds the same ring as index pairs and extrudes it directly, with a listener
 * that traces the lines the kernel refuses.
 */
#include "PlanContour.h"

#include "JsonRead.h"
#include "TraceLog.h"

namespace quolix {

bool LineList::Add(const SG_POINT& a, const SG_POINT& b) {
    sgCObject* line = sgCLine::Create(a.x, a.y, a.z, b.x, b.y, b.z);
    if (!line) {
        TraceLog(L"Line Error: %d\n", sgGetLastError());
        return false;
    }
    lines_.emplace_back(line);
    return true;
}

KernelPtr<sgCContour> LineList::MakeContour() {
    std::vector<sgCObject*> raw;
    raw.reserve(lines_.size());
    for (const auto& l : lines_)
        raw.push_back(l.get());
    KernelPtr<sgCContour> contour(
        sgCContour::CreateContour(raw.data(), static_cast<int>(raw.size())));
    // The lines are released only when a contour exists; otherwise clearing the list lets each
    // KernelPtr delete its line.
    if (contour)
        for (auto& l : lines_)
            l.release(); // the contour owns them now
    lines_.clear();
    return contour;
}

KernelPtr<sgCContour> ClosedPlanContour(const SG_POINT* points, std::size_t count) {
    LineList lines(count);
    // The modulo closes the ring: for count 4 the lines are 0-1, 1-2, 2-3 and 3-0. A count of 0
    // makes no lines.
    for (std::size_t i = 0; i < count; ++i)
        lines.Add(points[i], points[(i + 1) % count]);
    return lines.MakeContour();
}

KernelPtr<sgCContour> LoopContour(const std::vector<SG_POINT>& loop, double& perimeter) {
    perimeter = 0.0;
    LineList lines(loop.size());
    // Writing the test as i + 1 < size keeps an empty loop from wrapping the unsigned index. A
    // five-point loop gives four lines, and only the accepted lines add to the perimeter.
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        if (lines.Add(loop[i], loop[i + 1]))
            perimeter += sgSpaceMath::PointsDistance(loop[i], loop[i + 1]);
    return lines.MakeContour();
}

KernelPtr<sgC3DObject> SweptBand(const sgCContour* contour, const SG_POINT& sweep) {
    KernelPtr<sgC3DObject> band;
    if (contour)
        band.reset(sgKinematic::Extrude(*contour, nullptr, 0, sweep, true));
    return band;
}

namespace {

// Traces the lines the kernel refuses, as LineList::Add does.
class LineTrace : public sgCLoopListener {
  public:
    void LineRefused(int /*face*/, int /*loop*/, int /*line*/, int code) override {
        TraceLog(L"Line Error: %d\n", code);
    }
};

} // namespace

KernelPtr<sgC3DObject> ClosedPlanBand(const SG_POINT* points, std::size_t count,
                                      const SG_POINT& sweep) {
    std::vector<SG_LOOP_LINE> lines(count);
    for (std::size_t i = 0; i < count; ++i)
        lines[i] = {static_cast<int>(i), static_cast<int>((i + 1) % count)};
    // A single loop ending after all count lines. The face points at this local, which must
    // outlive the ExtrudeLoops call.
    const int loopEnd = static_cast<int>(count);
    SG_LOOP_FACE face;
    face.lines = lines.data();
    face.loopEnds = &loopEnd;
    face.loopCount = 1;
    LineTrace trace;
    return KernelPtr<sgC3DObject>(
        sgKinematic::ExtrudeLoops(points, static_cast<int>(count), face, sweep, true, &trace));
}

SG_POINT PlanPoint(const picojson::value& point) {
    // The request's z is never read; every plan point lies at height 0.
    return {Number(point, "x"), Number(point, "y"), 0.0};
}

} // namespace quolix
