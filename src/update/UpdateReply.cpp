/*
 * Parses the update endpoint's JSON with picojson and compares versions. ParseUpdateReply checks
 * that the text is a single JSON value, and ReadReply checks its shape. ReadNumber converts each
 * version field with TruncateVersionNumber, and IsNewerVersion then orders two triples.
 */
#include "update/UpdateReply.h"

#include <picojson.h>

#include <cmath>
#include <exception>
#include <limits>
#include <tuple>

namespace {

bool ReadNumber(const picojson::object& version, const char* key, int32_t& out) {
    const auto it = version.find(key);
    // A missing key or a non-number value fails the whole reply; a number such as 3.9 becomes 3,
    // and -1.5 becomes -1.
    if (it == version.end() || !it->second.is<double>())
        return false;
    out = TruncateVersionNumber(it->second.get<double>());
    return true;
}

bool ReadReply(const picojson::value& root, UpdateReply& reply) {
    if (!root.is<picojson::object>())
        return false;
    const picojson::object& o = root.get<picojson::object>();
    const auto version = o.find("version");
    const auto location = o.find("update_location");
    const auto changelog = o.find("changelog");
    // changelog must be present and be an array, but it is not read.
    if (version == o.end() || !version->second.is<picojson::object>() || location == o.end() ||
        !location->second.is<std::string>() || changelog == o.end() ||
        !changelog->second.is<picojson::array>())
        return false;
    const picojson::object& v = version->second.get<picojson::object>();
    // Fields go into a local first, so reply is left untouched when any version number fails.
    UpdateReply read;
    if (!ReadNumber(v, "major", read.version.major) ||
        !ReadNumber(v, "minor", read.version.minor) || !ReadNumber(v, "patch", read.version.patch))
        return false;
    read.updateLocation = location->second.get<std::string>();
    reply = read;
    return true;
}

} // namespace

bool ParseUpdateReply(const std::string& text, UpdateReply& reply) {
    try {
        picojson::value root;
        std::string error;
        const auto end = picojson::parse(root, text.begin(), text.end(), &error);
        // parse stops after the first value; anything but blanks after it, as in "{...} x",
        // rejects the text.
        if (!error.empty() ||
            text.find_first_not_of(" \t\r\n", end - text.begin()) != std::string::npos)
            return false;
        return ReadReply(root, reply);
    } catch (const std::exception&) {
        // picojson raises on numbers beyond the double range.
        return false;
    }
}

int32_t TruncateVersionNumber(double value) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // NaN answers 0; 3e10 clamps to 2147483647 and -3e10 to -2147483648 before any cast.
    if (std::isnan(value))
        return 0;
    if (value <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

bool IsNewerVersion(const VersionTriple& reply, const VersionTriple& local) {
    const auto key = [](const VersionTriple& v) {
        return std::make_tuple(static_cast<uint32_t>(v.major), static_cast<uint32_t>(v.minor),
                               static_cast<uint32_t>(v.patch));
    };
    // Tuples compare number by number: reply 3.2.0 against local 3.1.9 is newer because 2 > 1
    // decides before the patch is looked at.
    return key(reply) > key(local);
}
