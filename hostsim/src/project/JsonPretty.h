// picojson's pretty form written straight into a text, without the
// intermediate strings picojson makes for every value and number.
#pragma once

#include <picojson.h>
#include <string>

namespace hostsim {

// Appends v as picojson's pretty form would write it nested depth levels
// deep (two blanks a level), without a closing line end.
void AppendPrettyJson(const picojson::value& v, int depth, std::string* text);
// A number as picojson writes it: whole numbers below 2^53 without a
// fraction, the others in 17 significant digits.
void AppendJsonNumber(double d, std::string* text);
// A line end and the indentation of a value nested depth levels deep.
void AppendJsonLine(int depth, std::string* text);
// A quoted text with picojson's escapes.
void AppendJsonString(const std::string& s, std::string* text);

} // namespace hostsim
