// The cutting list's 8-bit texts (IDs, qualities) in fixed 1024-byte buffers.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace Cutlist {

constexpr std::size_t IdTextSize = 1024;

// Copies as much of text as fits before the buffer's terminator.
void CopyIdText(char (&buffer)[IdTextSize], const char* text);

// snprintf into the buffer; longer results are cut at the terminator.
template <typename... Args>
void FormatIdText(char (&buffer)[IdTextSize], const char* format, Args... args) {
    if (std::snprintf(buffer, IdTextSize, format, args...) < 0)
        buffer[0] = '\0';
}

// The decimal text of k.
std::string DecimalText(long long k);

} // namespace Cutlist
