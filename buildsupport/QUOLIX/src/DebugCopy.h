// Optional copies of requests for debugging, written only when the
// environment variable QUOLIX_DEBUG_DIR names a folder.
#pragma once

#include <string_view>

namespace quolix {

constexpr const char* kDebugDirVariable = "QUOLIX_DEBUG_DIR";

// Replaces <folder>/<fileName> with text in one step (temporary file, then
// rename). Failures are silent: nothing is written.
void WriteDebugCopy(const char* fileName, std::string_view text);

} // namespace quolix
