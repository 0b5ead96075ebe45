// Reading a plain decimal (digits with an optional point) to the double
// strtod gives for it, with integer arithmetic.
#pragma once

#include <cstdint>
#include <optional>

namespace quolix {

// The double nearest digits / 10^scale, ties to even, as strtod rounds it.
// None when scale lies outside 0..27 or digits has more bits than 56 and
// those of 5^scale together (some numbers of 18 or 19 figures).
std::optional<double> DecimalQuotient(std::uint64_t digits, int scale);

} // namespace quolix
