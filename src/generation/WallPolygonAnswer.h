// The geometry library's answer to a polygon request, read field by field:
// the polygons' loops of points (x and z; y is not used) and the index of
// each polygon's outer loop. The text must be a JSON document as a general
// JSON reader takes it; anything else in it is checked and passed over.
#pragma once

#include <string>
#include <vector>

struct AnswerPoint {
    double x = 0.0;
    double z = 0.0;
};

struct AnswerPolygon {
    std::vector<std::vector<AnswerPoint>> loops;
    double outerIndex = 0.0;
};

// False, with polygons unspecified, when the text is not one JSON value
// (text after it is not read; arrays nest at most 100 deep; a number must
// be finite), the value is not an object with "polygons", or a field read
// is not of its kind (polygons of objects with "loops" and a number
// "outerIndex", loops of arrays of objects with numbers "x" and "z").
// A key given twice takes its last value.
bool ReadAnswerPolygons(const std::string& text, std::vector<AnswerPolygon>* polygons);
