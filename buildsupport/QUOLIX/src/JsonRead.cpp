/*
 * Thin typed readers over picojson values, plus a checked truncation of JSON numbers to 32-bit
 * integers.
 */
#include "JsonRead.h"

#include <cmath>
#include <stdexcept>

namespace quolix {

bool ParseDocument(std::string_view text, picojson::value& root) {
    std::string error;
    picojson::parse(root, text.begin(), text.end(), &error);
    // Success is judged only by picojson leaving the error text empty.
    return error.empty();
}

const picojson::value& Field(const picojson::value& object, const char* key) {
    return object.get(key);
}

double Number(const picojson::value& object, const char* key) {
    return Field(object, key).get<double>();
}

bool Boolean(const picojson::value& object, const char* key) {
    return Field(object, key).get<bool>();
}

const picojson::array& Array(const picojson::value& object, const char* key) {
    return Field(object, key).get<picojson::array>();
}

std::optional<int32_t> TryTruncateToInt32(double value) {
    const double t = std::trunc(value);
    // Checked after truncation, so 2147483647.9 passes as 2147483647. The negated comparison also
    // rejects NaN and both infinities.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return std::nullopt;
    return static_cast<int32_t>(t);
}

int32_t TruncateToInt32(double value) {
    const std::optional<int32_t> v = TryTruncateToInt32(value);
    if (!v)
        throw std::out_of_range("number outside the 32-bit range");
    return *v;
}

} // namespace quolix
