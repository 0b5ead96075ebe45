#include "PolygonAnswer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {

// The lowest z of the outer loop, or 0 when there is none.
double OuterFloor(const std::vector<Loop>& loops, int32_t outerIndex) {
    double zmin = 0.0;
    if (outerIndex >= 0 && static_cast<std::size_t>(outerIndex) < loops.size()) {
        const Loop& outer = loops[static_cast<std::size_t>(outerIndex)];
        if (!outer.empty()) {
            zmin = outer.front().z;
            for (const SG_POINT& p : outer)
                zmin = std::min(zmin, p.z);
        }
    }
    return zmin;
}

// A number as picojson writes it ("%.f" for whole numbers below 2^53, else
// "%.17g", always with a point); throws std::overflow_error when not finite.
void WriteNumber(double x, std::string& out) {
    if (!std::isfinite(x))
        throw std::overflow_error("");
    char buf[64];
    double whole = 0.0;
    const bool integral = std::fabs(x) < 9007199254740992.0 && std::modf(x, &whole) == 0.0;
    const std::to_chars_result written =
        integral ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0)
                 : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
    out.append(buf, written.ptr);
}

} // namespace

picojson::value PolygonToJson(const std::vector<Loop>& loops, int32_t outerIndex) {
    const double zmin = OuterFloor(loops, outerIndex);
    picojson::array jsonLoops;
    for (const Loop& loop : loops) {
        picojson::array points;
        for (const SG_POINT& p : loop) {
            picojson::object point;
            point["x"] = picojson::value(p.x);
            point["y"] = picojson::value(p.y);
            point["z"] = picojson::value(p.z - zmin);
            points.emplace_back(std::move(point));
        }
        jsonLoops.emplace_back(std::move(points));
    }
    picojson::object polygon;
    polygon["loops"] = picojson::value(std::move(jsonLoops));
    polygon["outerIndex"] = picojson::value(static_cast<double>(outerIndex));
    return picojson::value(std::move(polygon));
}

void WritePolygon(const std::vector<Loop>& loops, int32_t outerIndex, std::string& out) {
    const double zmin = OuterFloor(loops, outerIndex);
    std::string text = "{\"loops\":[";
    for (std::size_t l = 0; l < loops.size(); ++l) {
        text += l == 0 ? "[" : ",[";
        for (std::size_t k = 0; k < loops[l].size(); ++k) {
            const SG_POINT& p = loops[l][k];
            text += k == 0 ? "{\"x\":" : ",{\"x\":";
            WriteNumber(p.x, text);
            text += ",\"y\":";
            WriteNumber(p.y, text);
            text += ",\"z\":";
            WriteNumber(p.z - zmin, text);
            text += '}';
        }
        text += ']';
    }
    text += "],\"outerIndex\":";
    WriteNumber(static_cast<double>(outerIndex), text);
    text += '}';
    out += text;
}

std::string PolygonDocument(const std::vector<std::string>& polygons) {
    std::size_t size = 16;
    for (const std::string& p : polygons)
        size += p.size() + 1;
    std::string text;
    text.reserve(size);
    text += "{\"polygons\":[";
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (i > 0)
            text += ',';
        text += polygons[i];
    }
    text += "]}";
    return text;
}

void PolygonAnswer::AddPolygon(const std::vector<Loop>& loops, int32_t outerIndex) {
    std::string polygon;
    WritePolygon(loops, outerIndex, polygon);
    polygons_.push_back(std::move(polygon));
}

std::string PolygonAnswer::Serialise() const {
    return PolygonDocument(polygons_);
}

void PolygonAnswer::MoveTo(std::vector<std::string>& polygons) {
    for (std::string& p : polygons_)
        polygons.push_back(std::move(p));
    polygons_.clear();
}

void PolygonAnswer::CommitTo(std::string& answer) const {
    std::string text = Serialise();
    answer.swap(text);
}
