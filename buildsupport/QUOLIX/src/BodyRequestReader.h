// One pass over a request text that reads the body's four arrays straight
// into their lists, without a JSON document for them.
#pragma once

#include "BodyModel.h"

#include <picojson.h>

#include <string_view>

namespace quolix {

// Reads a request whose top value is an object with "vertices", "normals",
// "edges" and "polygons" of the types the body readers take: the four into
// body (vertices as written, contours split at each 0), every other key of
// the object into root. Answers false for any text it does not read this
// way (not JSON, a missing or repeated key, another type, an escaped
// string, a number beyond a double or an int32 reference, deep nesting):
// picojson and the body readers then decide, and give the same answer
// this reading gives wherever it succeeds.
bool ReadBodyRequest(std::string_view text, picojson::value& root, BodyModel& body);

} // namespace quolix
