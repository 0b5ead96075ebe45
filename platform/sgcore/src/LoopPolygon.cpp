/*
 * Builds planar polygons straight from indexed point loops, applying the same checks that making
 * lines, contours and a face would apply, but without making those objects. MakeLoopPolygon runs
 * MakeLoopContours, which walks each loop through LoopContour and, per line, LineCode; it then
 * runs MakeLoopFace, which hands the kept contours to MakePlanarPolygon. Each refusal of a line,
 * loop or face is reported to the listener when one is given. Indexes are read unchecked, so
 * LoopIndexesValid has to pass before any of these runs.
 */
#include "LoopPolygon.h"

#include "KernelState.h"

#include <cmath>
#include <utility>
#include <vector>

namespace sgkernel {
namespace {

bool Finite(const SG_POINT& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The code sgCLine::Create answers for the line a -> b.
int LineCode(const SG_POINT& a, const SG_POINT& b) {
    if (!Finite(a) || !Finite(b))
        return SG_ER_BAD_ARGUMENT;
    // The negated >= also counts a distance that does not compare (NaN) as degenerate, as
    // sgCLine::Create does.
    if (!(sgSpaceMath::PointsDistance(a, b) >= kJoinTolerance))
        return SG_ER_DEGENERATE;
    return SG_ER_SUCCESS;
}

// The start points of the loop's lines that are made, into run; answers the
// code of the contour they join into.
int LoopContour(const SG_POINT* points, const SG_LOOP_LINE* begin, const SG_LOOP_LINE* end,
                int faceNumber, int loopNumber, sgCLoopListener* listener, Loop& run) {
    run.clear();
    run.reserve(static_cast<std::size_t>(end - begin));
    // These point into the caller's points; they mark the first and the last kept line.
    const SG_POINT* firstFrom = nullptr;
    const SG_POINT* lastTo = nullptr;
    bool joined = true;
    // A refused line is skipped rather than ending the loop, and the join checks look only at kept
    // lines; for example, lines A->B, B->B, B->C, C->A keep three lines that still close.
    for (const SG_LOOP_LINE* line = begin; line != end; ++line) {
        const SG_POINT& a = points[line->from];
        const SG_POINT& b = points[line->to];
        const int code = LineCode(a, b);
        if (code != SG_ER_SUCCESS) {
            if (listener)
                listener->LineRefused(faceNumber, loopNumber, static_cast<int>(line - begin), code);
            continue;
        }
        // The previous kept line's end must meet this line's start; one gap marks the whole
        // contour as not closed.
        if (lastTo && !(sgSpaceMath::PointsDistance(*lastTo, a) < kJoinTolerance))
            joined = false;
        if (!firstFrom)
            firstFrom = &a;
        lastTo = &b;
        // Only start points are stored, so the loop's vertices are the starts of the kept lines.
        run.emplace_back(a.x, a.y, a.z);
    }
    // Every line was refused, or the loop had no lines.
    if (run.empty())
        return SG_ER_BAD_ARGUMENT;
    if (!joined || !(sgSpaceMath::PointsDistance(*lastTo, *firstFrom) < kJoinTolerance))
        return SG_ER_CONTOUR_NOT_CLOSED;
    return SG_ER_SUCCESS;
}

} // namespace

int MakeLoopContours(const SG_POINT* points, const SG_LOOP_FACE& face, int faceNumber,
                     sgCLoopListener* listener, Loop& outline, std::vector<Loop>& holes) {
    outline.clear();
    holes.clear();
    // A face without loops has no outline.
    if (face.loopCount < 1)
        return SG_ER_BAD_ARGUMENT;
    int outlineCode = SG_ER_SUCCESS;
    holes.reserve(static_cast<std::size_t>(face.loopCount - 1));
    Loop run;
    for (int k = 0; k < face.loopCount; ++k) {
        const SG_LOOP_LINE* begin = face.lines + (k == 0 ? 0 : face.loopEnds[k - 1]);
        const SG_LOOP_LINE* end = face.lines + face.loopEnds[k];
        const int loopCode = LoopContour(points, begin, end, faceNumber, k, listener, run);
        // A failed loop is reported and dropped; only the outline's failure becomes the answer,
        // and later holes are still walked, so the listener hears of each one.
        if (loopCode != SG_ER_SUCCESS) {
            if (listener)
                listener->LoopRefused(faceNumber, k, loopCode);
            if (k == 0)
                outlineCode = loopCode;
            continue;
        }
        if (k == 0)
            outline.swap(run);
        else
            holes.push_back(std::move(run));
        // run was swapped or moved from, so it is reset before the next loop reuses it.
        run = Loop();
    }
    return outlineCode;
}

int MakeLoopFace(Loop&& outline, std::vector<Loop>&& holes, int faceNumber,
                 sgCLoopListener* listener, PlanarPolygon& out) {
    const int code = MakePlanarPolygon(std::move(outline), std::move(holes), out);
    if (code != SG_ER_SUCCESS && listener)
        listener->FaceRefused(faceNumber, code);
    return code;
}

LoopFaceResult MakeLoopPolygon(const SG_POINT* points, const SG_LOOP_FACE& face, int faceNumber,
                               sgCLoopListener* listener, PlanarPolygon& out, int& code) {
    Loop outline;
    std::vector<Loop> holes;
    code = MakeLoopContours(points, face, faceNumber, listener, outline, holes);
    // The face step is never reached, so code is the contour's code, not the face's.
    if (code != SG_ER_SUCCESS)
        return LoopFaceResult::NoOutline;
    code = MakeLoopFace(std::move(outline), std::move(holes), faceNumber, listener, out);
    return code == SG_ER_SUCCESS ? LoopFaceResult::Made : LoopFaceResult::Refused;
}

bool LoopIndexesValid(const SG_LOOP_FACE& face, int pointCount) {
    // A positive loop count needs loopEnds; zero loops passes here and is refused later by
    // MakeLoopContours.
    if (face.loopCount < 0 || (face.loopCount > 0 && !face.loopEnds))
        return false;
    int start = 0;
    for (int k = 0; k < face.loopCount; ++k) {
        const int end = face.loopEnds[k];
        // Ends must not decrease; an empty loop may have null lines, but any loop with lines needs
        // them.
        if (end < start || (end > start && !face.lines))
            return false;
        for (int i = start; i < end; ++i) {
            const SG_LOOP_LINE& line = face.lines[i];
            if (line.from < 0 || line.from >= pointCount || line.to < 0 || line.to >= pointCount)
                return false;
        }
        start = end;
    }
    return true;
}

} // namespace sgkernel
