/*
 * Builds the check's settings from the environment: the endpoint URL from a host setting or the
 * default host, an optional CA bundle, and time limits that the settings can only shorten.
 */
#include "update/UpdateSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A limit in milliseconds from the setting, only ever shorter than the default.
long ShortenedLimit(const char* text, long limit) {
    if (text == nullptr)
        return limit;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // With a limit of 5000, "2000" gives 2000 and "9000" gives 5000, while "20ms", "0" and "-5"
    // all keep 5000.
    if (end == text || *end != '\0' || value <= 0)
        return limit;
    return std::min(value, limit);
}

} // namespace

std::string UpdateEndpointUrl(const std::string& hostAndPort) {
    // Only letters, digits, '.', '-', ':', '[' and ']' pass; a '/', '@' or space anywhere makes
    // the URL empty.
    const bool plain =
        !hostAndPort.empty() && std::all_of(hostAndPort.begin(), hostAndPort.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        });
    if (!plain)
        return std::string();
    return "https://" + hostAndPort + "/morvex_update/morvex_update.php?id=reinforcement";
}

UpdateSettings ReadUpdateSettings() {
    UpdateSettings settings;
    const char* host = Environment("REBARION_UPDATE_HOST");
    settings.url = UpdateEndpointUrl(host != nullptr ? host : DefaultUpdateHost);
    // An empty URL is reported once here and makes Check answer Failed without a transfer.
    if (settings.url.empty())
        std::fprintf(stderr,
                     "update check: REBARION_UPDATE_HOST \"%s\" is not a host name or address "
                     "with an optional port; the check is not made\n",
                     host != nullptr ? host : DefaultUpdateHost);
    if (const char* bundle = Environment("REBARION_UPDATE_CA_BUNDLE"))
        settings.caBundle = bundle;
    settings.transferTimeoutMs =
        ShortenedLimit(Environment("REBARION_UPDATE_TIMEOUT_MS"), MaxUpdateTransferMs);
    // The connect limit never exceeds the transfer limit: REBARION_UPDATE_TIMEOUT_MS=2000 makes
    // both 2000.
    settings.connectTimeoutMs = std::min(settings.connectTimeoutMs, settings.transferTimeoutMs);
    return settings;
}
