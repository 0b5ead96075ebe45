/*
 * Turns polygons of closed loops into JSON, with every z taken relative to the lowest z of the
 * outer loop. PolygonToJson builds a picojson value, while WritePolygon writes the same shape
 * straight into text after checking every written coordinate is finite. PolygonAnswer keeps one
 * text per polygon from WritePolygon and joins them with PolygonDocument only in Serialise or
 * CommitTo.
 */
#include "PolygonAnswer.h"

#include "JsonNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// The lowest z of the outer loop, or 0 when there is none.
double OuterFloor(const std::vector<Loop>& loops, int32_t outerIndex) {
    double zmin = 0.0;
    // An outerIndex that is negative or past the end, or an empty outer loop, leaves the floor at
    // 0, so z values are written unchanged.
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

// Room for one point's text beyond its three numbers: ,{"x":,"y":,"z":}
constexpr std::size_t kPointPunctuation = 17;
// A usual number's length ("-0.29999999999999999" and shorter).
constexpr std::size_t kUsualNumberLength = 20;

// Copies without any bounds check, so the caller's buffer must already have room for text.
char* Append(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

void WriteNumber(double x, std::string& out) {
    char buffer[kJsonNumberRoom];
    const char* end = WriteJsonNumber(x, buffer);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

// Throws std::overflow_error when a coordinate to be written is not finite.
void CheckFinite(const std::vector<Loop>& loops, double zmin) {
    // Tests p.z - zmin rather than p.z because that difference is what gets written, and it can
    // overflow even when both values are finite, for example 1e308 - (-1e308).
    for (const Loop& loop : loops)
        for (const SG_POINT& p : loop)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z - zmin))
                throw std::overflow_error("");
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
    // Every check runs before anything is appended, so a throw leaves out exactly as it was.
    CheckFinite(loops, zmin);
    std::size_t points = 0;
    for (const Loop& loop : loops)
        points += loop.size();
    // This is only a size guess: 32 covers the fixed text, 2 per loop covers its brackets and
    // comma, and longer numbers just make the string grow.
    out.reserve(out.size() + 32 + 2 * loops.size() +
                points * (kPointPunctuation + 3 * kUsualNumberLength));
    out += "{\"loops\":[";
    for (std::size_t l = 0; l < loops.size(); ++l) {
        out += l == 0 ? "[" : ",[";
        for (std::size_t k = 0; k < loops[l].size(); ++k) {
            const SG_POINT& p = loops[l][k];
            // One point's text, appended at once.
            char text[kPointPunctuation + 3 * kJsonNumberRoom];
            char* end = text;
            end = Append(end, k == 0 ? R"({"x":)" : R"(,{"x":)");
            end = WriteJsonNumber(p.x, end);
            end = Append(end, R"(,"y":)");
            end = WriteJsonNumber(p.y, end);
            end = Append(end, R"(,"z":)");
            // For an outer loop with z values 5 and 7, zmin is 5 and the written z values are 0
            // and 2.
            end = WriteJsonNumber(p.z - zmin, end);
            *end++ = '}';
            out.append(text, static_cast<std::size_t>(end - text));
        }
        out += ']';
    }
    out += "],\"outerIndex\":";
    WriteNumber(static_cast<double>(outerIndex), out);
    out += '}';
}

std::string PolygonDocument(const std::vector<std::string>& polygons) {
    // The 16 covers {"polygons":[ and ]} (15 characters), and the + 1 per polygon covers its
    // comma.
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
    // The text is built in a local string, so a throw leaves polygons_ unchanged.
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
    // Moved-from strings are dropped here, which leaves the answer empty.
    polygons_.clear();
}

void PolygonAnswer::CommitTo(std::string& answer) const {
    // The whole document is built before answer is touched, so answer only ever holds a complete
    // document.
    std::string text = Serialise();
    answer.swap(text);
}
