// A double written as picojson writes a number: "%.f" for whole numbers below
// 2^53, else "%.17g".
#pragma once

#include <cstddef>

// Room enough for any finite double.
constexpr std::size_t kJsonNumberRoom = 32;

// Writes finite x at out (kJsonNumberRoom characters at least); answers the
// end of the text.
char* WriteJsonNumber(double x, char* out);
