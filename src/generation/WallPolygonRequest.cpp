#include "generation/WallPolygonRequest.h"

#include "QUOLIX.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>

namespace {

struct FreeBuffer {
    void operator()(char* p) const { std::free(p); }
};

struct AnswerPoint {
    double x = 0.0;
    double z = 0.0;
};

std::vector<AnswerPoint> ReadLoop(const picojson::value& loop) {
    std::vector<AnswerPoint> points;
    for (const picojson::value& p : loop.get<picojson::array>()) {
        const picojson::object& o = p.get<picojson::object>();
        points.push_back({o.at("x").get<double>(), o.at("z").get<double>()});
    }
    return points;
}

} // namespace

bool ReadWallPolygonAnswer(const std::string& answer, bool same, double arcAngle,
                           const API_Coord& begin, const API_Coord& end, bool flipped,
                           PolygonWithHoles& polygon) {
    if (answer.empty())
        return false;
    try {
        picojson::value doc;
        if (!picojson::parse(doc, answer).empty())
            return false;
        const bool curved = arcAngle != 0.0;
        const double length = std::hypot(end.x - begin.x, end.y - begin.y);
        PolygonWithHoles work = polygon;
        const uint32_t firstHole = work.GetHoles().GetSize();
        double minX = 0.0, minZ = 0.0;
        const auto X = [&](const AnswerPoint& p) { return flipped ? p.x : -p.x; };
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
        for (const picojson::value& poly :
             doc.get<picojson::object>().at("polygons").get<picojson::array>()) {
            const picojson::object& o = poly.get<picojson::object>();
            const picojson::array& loops = o.at("loops").get<picojson::array>();
            const double outer = o.at("outerIndex").get<double>();
            for (std::size_t i = 0; i < loops.size(); ++i) {
                const std::vector<AnswerPoint> pts = ReadLoop(loops[i]);
                const std::size_t n = pts.size();
                if (n < 2)
                    continue;
                // Forward walks stop before the closing point, backward ones before point 0.
                std::vector<std::size_t> forward, backward;
                for (std::size_t k = 0; k + 1 < n; ++k)
                    forward.push_back(k);
                for (std::size_t k = n - 1; k >= 1; --k)
                    backward.push_back(k);
                if (static_cast<double>(i) == outer) {
                    minX = std::numeric_limits<double>::infinity();
                    minZ = std::numeric_limits<double>::infinity();
                    for (std::size_t k = 0; k + 1 < n; ++k) {
                        minX = std::min(minX, pts[k].x);
                        minZ = std::min(minZ, pts[k].z);
                    }
                    for (std::size_t k : same ? backward : forward)
                        work.AddPoint(point(pts[k]));
                } else {
                    PolygonWithHoles::Contour hole;
                    for (std::size_t k : same ? forward : backward)
                        hole.Push(holePoint(pts[k]));
                    work.AddHole(hole);
                }
            }
        }
        if (curved) {
            for (uint32_t h = firstHole; h < work.GetHoles().GetSize(); ++h)
                for (uint32_t j = 0; j < work.GetContourVertexCount(h); ++j)
                    work.OffsetHoleVertex(h, j, {minX, minZ});
        }
        polygon = std::move(work);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RequestWallPolygon(std::string request, bool same, PolygonWithHoles& polygon, int32_t job,
                        double arcAngle, API_Coord begin, API_Coord end, bool flipped) {
    int32_t length = 0;
    QUOLIX_GetWallPolygon(job, request.c_str(), nullptr, &length);
    if (length <= 0) {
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
    if (buffer.get()[0] == 0)
        return;
    ReadWallPolygonAnswer(buffer.get(), same, arcAngle, begin, end, flipped, polygon);
}
