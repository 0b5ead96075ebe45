// Converting doubles read from the model into integers without undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; values beyond the int32 range are clamped to it and
// NaN gives `nanValue`.
inline int32_t TruncateToInt32(double value, int32_t nanValue) {
    if (std::isnan(value))
        return nanValue;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
