/*
 * Turns the geometry library's answer to a wall request into outline points and holes of a
 * PolygonWithHoles. RequestWallPolygon gets the answer with a size call and then a copy call, ends
 * the job, and passes the text to ReadWallPolygonAnswer. That function maps every loop into the
 * object's plane, adding the outer loop as outline points and the other loops as holes. It works
 * on a copy, so polygon is replaced only when the whole answer has been read.
 */
#include "generation/WallPolygonRequest.h"

#include "QUOLIX.h"
#include "generation/WallPolygonAnswer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>

namespace {

// Lets the unique_ptr release the calloc buffer with free on every return path.
struct FreeBuffer {
    void operator()(char* p) const { std::free(p); }
};

} // namespace

bool ReadWallPolygonAnswer(const std::string& answer, bool same, double arcAngle,
                           const API_Coord& begin, const API_Coord& end, bool flipped,
                           PolygonWithHoles& polygon) {
    if (answer.empty())
        return false;
    try {
        std::vector<AnswerPolygon> polygons;
        if (!ReadAnswerPolygons(answer, &polygons))
            return false;
        // An exact comparison: any nonzero arcAngle, however small, takes the curved mapping.
        const bool curved = arcAngle != 0.0;
        // On a straight wall not in the same direction, x is measured back from the end. Example:
        // length 5 and X = 2 give 3.
        const double length = std::hypot(end.x - begin.x, end.y - begin.y);
        PolygonWithHoles work = polygon;
        const uint32_t firstHole = work.GetHoles().GetSize();
        double minX = 0.0, minZ = 0.0;
        const auto X = [&](const AnswerPoint& p) { return flipped ? p.x : -p.x; };
        // On a curved wall, a point is shifted so that the current outer loop's smallest x and z
        // become 0. On a straight wall, z stays as y.
        const auto point = [&](const AnswerPoint& p) -> API_Coord {
            if (curved)
                return {p.x - minX, p.z - minZ};
            return {same ? X(p) : length - X(p), p.z};
        };
        const auto holePoint = [&](const AnswerPoint& p) -> API_Coord {
            if (curved)
                return {p.x, p.z}; // moved into the outline's frame at the end
            return {same ? X(p) : length - X(p), p.z};
        };
        for (const AnswerPolygon& poly : polygons) {
            // The loop index is compared with outerIndex as a double, so a fractional outerIndex
            // matches no loop and every loop becomes a hole.
            const double outer = poly.outerIndex;
            for (std::size_t i = 0; i < poly.loops.size(); ++i) {
                const std::vector<AnswerPoint>& pts = poly.loops[i];
                const std::size_t n = pts.size();
                if (n < 2)
                    continue;
                // Forward walks stop before the closing point, backward ones before point 0.
                const bool outerLoop = static_cast<double>(i) == outer;
                if (outerLoop) {
                    // The smallest x and z are taken over all points but the closing one, and are
                    // reset for each outer loop met.
                    minX = std::numeric_limits<double>::infinity();
                    minZ = std::numeric_limits<double>::infinity();
                    for (std::size_t k = 0; k + 1 < n; ++k) {
                        minX = std::min(minX, pts[k].x);
                        minZ = std::min(minZ, pts[k].z);
                    }
                    // The outline and the holes are always walked in opposite orders: in the same
                    // direction the outline runs backward and holes forward, and otherwise the
                    // reverse.
                    if (same) {
                        for (std::size_t k = n - 1; k >= 1; --k)
                            work.AddPoint(point(pts[k]));
                    } else {
                        for (std::size_t k = 0; k + 1 < n; ++k)
                            work.AddPoint(point(pts[k]));
                    }
                } else {
                    PolygonWithHoles::Contour hole;
                    if (same) {
                        for (std::size_t k = 0; k + 1 < n; ++k)
                            hole.Push(holePoint(pts[k]));
                    } else {
                        for (std::size_t k = n - 1; k >= 1; --k)
                            hole.Push(holePoint(pts[k]));
                    }
                    work.AddHole(hole);
                }
            }
        }
        if (curved) {
            // Only the holes added in this call, from firstHole on, are shifted, by the last outer
            // loop's smallest x and z.
            for (uint32_t h = firstHole; h < work.GetHoles().GetSize(); ++h)
                for (uint32_t j = 0; j < work.GetContourVertexCount(h); ++j)
                    work.OffsetHoleVertex(h, j, {minX, minZ});
        }
        // Committed only here. An exception thrown above, such as a failed allocation, lands in
        // the catch and leaves polygon as it was.
        polygon = std::move(work);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RequestWallPolygon(const std::string& request, bool same, PolygonWithHoles& polygon,
                        int32_t job, double arcAngle, API_Coord begin, API_Coord end,
                        bool flipped) {
    int32_t length = 0;
    // The first call, with a null buffer, asks only for the answer's length.
    QUOLIX_GetWallPolygon(job, request.c_str(), nullptr, &length);
    if (length <= 0) {
        // Even when there is no answer, the job is ended.
        QUOLIX_EndJob(job);
        return;
    }
    std::unique_ptr<char, FreeBuffer> buffer(
        static_cast<char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1)));
    if (!buffer) {
        // Without room the copy call cannot be made; the library keeps the
        // answer until the next copy call.
        QUOLIX_EndJob(job);
        return;
    }
    QUOLIX_GetWallPolygon(job, request.c_str(), buffer.get(), &length);
    QUOLIX_EndJob(job);
    // An empty answer is not read at all.
    if (buffer.get()[0] == 0)
        return;
    // The result is not checked; an answer that fails to read leaves polygon unchanged.
    ReadWallPolygonAnswer(buffer.get(), same, arcAngle, begin, end, flipped, polygon);
}
