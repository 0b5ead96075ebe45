// The answer document: {"polygons":[{"loops":[[{"x","y","z"}...]...],
// "outerIndex":n}...]}, written compactly by picojson.
#pragma once

#include "geom/Vec3.h"

#include <picojson.h>

#include <cstdint>
#include <string>
#include <vector>

// A closed loop: the last point repeats the first within the point tolerance.
using Loop = std::vector<SG_POINT>;

// One polygon object; "z" is taken relative to the lowest point of the outer
// loop. Throws std::overflow_error for a non-finite coordinate.
picojson::value PolygonToJson(const std::vector<Loop>& loops, int32_t outerIndex);

// Appends the compact text of PolygonToJson(loops, outerIndex) to out,
// written directly. Throws std::overflow_error for a non-finite coordinate,
// with out as it was.
void WritePolygon(const std::vector<Loop>& loops, int32_t outerIndex, std::string& out);

// The document {"polygons":[...]} around polygon texts made by WritePolygon.
std::string PolygonDocument(const std::vector<std::string>& polygons);

// Builds one answer document locally; the answer text changes only in
// CommitTo, after the whole document has been made.
class PolygonAnswer {
  public:
    // Throws std::overflow_error for a non-finite coordinate; the document
    // stays as it was then.
    void AddPolygon(const std::vector<Loop>& loops, int32_t outerIndex);
    std::size_t PolygonCount() const { return polygons_.size(); }
    std::string Serialise() const;
    // Replaces answer with the serialised document.
    void CommitTo(std::string& answer) const;
    // Hands over the polygons' texts, appended to polygons.
    void MoveTo(std::vector<std::string>& polygons);

  private:
    std::vector<std::string> polygons_;
};
