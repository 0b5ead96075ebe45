#include "PolygonAnswer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

picojson::value PolygonToJson(const std::vector<Loop>& loops, int32_t outerIndex) {
    double zmin = 0.0;
    if (outerIndex >= 0 && static_cast<std::size_t>(outerIndex) < loops.size()) {
        const Loop& outer = loops[static_cast<std::size_t>(outerIndex)];
        if (!outer.empty()) {
            zmin = outer.front().z;
            for (const SG_POINT& p : outer)
                zmin = std::min(zmin, p.z);
        }
    }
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

void PolygonAnswer::AddPolygon(const std::vector<Loop>& loops, int32_t outerIndex) {
    picojson::value polygon = PolygonToJson(loops, outerIndex);
    polygons_.push_back(std::move(polygon));
}

std::string PolygonAnswer::Serialise() const {
    picojson::object document;
    document["polygons"] = picojson::value(polygons_);
    return picojson::value(std::move(document)).serialize();
}

void PolygonAnswer::CommitTo(std::string& answer) const {
    std::string text = Serialise();
    answer.swap(text);
}
