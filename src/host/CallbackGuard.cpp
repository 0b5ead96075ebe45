/*
 * Builds an "Unexpected error" report from an exception's message and hands it to the host,
 * swallowing anything that throws on the way.
 */
#include "host/CallbackGuard.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"

#include <cstdio>

void ReportEscapedException(const char* what) noexcept {
    try {
        char text[1024];
        if (what != nullptr && what[0] != '\0')
            std::snprintf(text, sizeof(text), "Unexpected error: %s", what);
        else
            std::snprintf(text, sizeof(text), "Unexpected error!");
        // Plain ASCII widening: the report must not depend on anything that may throw.
        char16_t wide[1024];
        std::size_t i = 0;
        // Bytes widen through unsigned char, so 0x80 to 0xFF stay positive, and one slot is kept
        // for the terminator.
        for (; text[i] != '\0' && i + 1 < sizeof(wide) / sizeof(wide[0]); ++i)
            wide[i] = static_cast<unsigned char>(text[i]);
        wide[i] = u'\0';
        BestEffort(HostWriteReport(wide, true));
    } catch (...) {
    }
}
