// picojson's pretty form written straight into a text, without the
// intermediate strings picojson makes for every value and number.
#pragma once

#include "project/JsonText.h"

#include <picojson.h>
#include <string>

namespace hostsim {

// Appends v as picojson's pretty form would write it nested depth levels
// deep (two blanks a level), without a closing line end.
void AppendPrettyJson(const picojson::value& v, int depth, JsonText& text);
void AppendPrettyJson(const picojson::value& v, int depth, std::string* text);

} // namespace hostsim
