// The update endpoint's JSON reply and how its version compares with ours.
#pragma once

#include <cstdint>
#include <string>

struct VersionTriple {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
};

struct UpdateReply {
    VersionTriple version;
    std::string updateLocation;
};

// Reads one JSON object (nothing but blanks after it) with "version" {"major", "minor", "patch":
// numbers}, "update_location" (string) and "changelog" (array). Anything else, or a text that is no
// JSON, answers false; never throws.
bool ParseUpdateReply(const std::string& text, UpdateReply& reply);

// Truncates toward zero, clamped to the int32 range first.
int32_t TruncateVersionNumber(double value);

// The reply's triple is greater than the local one, each number compared as
// an unsigned 32-bit value (so a negative number counts as very large).
bool IsNewerVersion(const VersionTriple& reply, const VersionTriple& local);
