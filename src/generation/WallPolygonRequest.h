// The outline of a wall's reinforcement layer from the geometry library: one
// wall request sent with the two-call protocol and its answer read into a
// polygon in the object's plane (x along the wall, y up).
#pragma once

#include "generation/PolygonWithHoles.h"

#include <cstdint>
#include <string>

// Reads the answer text into polygon. The wall is curved when arcAngle is not
// exactly 0; begin and end are its reference line. Nothing is added unless
// the whole answer reads: an empty text, text that does not parse or a
// document of another shape leaves polygon as it was. Answers whether it read.
bool ReadWallPolygonAnswer(const std::string& answer, bool sameDirection, double arcAngle,
                           const API_Coord& begin, const API_Coord& end, bool flipped,
                           PolygonWithHoles& polygon);

// Sends request (with "internal" set by the caller) in job (from
// QUOLIX_BeginJob), ends the job once the answer is copied, and reads it into
// polygon. Throws nothing; an answer that cannot be had adds nothing.
void RequestWallPolygon(const std::string& request, bool sameDirection, PolygonWithHoles& polygon,
                        int32_t job, double arcAngle, API_Coord begin, API_Coord end, bool flipped);
