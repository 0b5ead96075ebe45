/*
 * Shows the user messages from string list 130. A failed command goes through the resource alert,
 * or to standard error when the add-on's own resources are absent. A count message puts the number
 * in place of the first "%d" in its string.
 */
#include "generation/GenerationMessages.h"

#include "host/HostCalls.h"
#include "host/ResourceStrings.h"

#include <cstdio>
#include <string>

void ReportCommandFailed(int32_t index) {
    if (HostOwnResourceModule() == nullptr) {
        std::fprintf(stderr,
                     "Rebarion: the add-on's resources cannot be read; the "
                     "reinforcement command stops (message %d).\n",
                     static_cast<int>(index));
        return;
    }
    ReportResAlert(130, index);
}

void ReportCount(int32_t index, int count) {
    const std::string format = GetResString(130, index);
    const std::size_t at = format.find("%d");
    // A string without "%d" is shown as it stands, and the count is dropped.
    if (at == std::string::npos) {
        ReportAlert(format.c_str());
        return;
    }
    // Only the first "%d" is replaced; e.g. "Not placed: %d" with count 3 becomes "Not placed: 3".
    const std::string text = format.substr(0, at) + std::to_string(count) + format.substr(at + 2);
    ReportAlert(text.c_str());
}
