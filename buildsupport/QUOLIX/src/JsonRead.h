// Typed reading of request documents. A missing key or a value of another
// JSON type raises picojson's type error (std::runtime_error); a number that
// does not fit a 32-bit integer raises std::out_of_range.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quolix {

// Parses text into root as picojson::parse does; false on a syntax error.
bool ParseDocument(std::string_view text, picojson::value& root);

const picojson::value& Field(const picojson::value& object, const char* key);
double Number(const picojson::value& object, const char* key);
bool Boolean(const picojson::value& object, const char* key);
const picojson::array& Array(const picojson::value& object, const char* key);

// Truncation towards zero; none when the value lies outside the int32 range.
std::optional<int32_t> TryTruncateToInt32(double value);
// As above, but raises std::out_of_range.
int32_t TruncateToInt32(double value);

} // namespace quolix
