/*
 * Builds the unreadable-element alert from resource 130's message, a space and the element's GUID
 * as text, then shows it.
 */
#include "cutlist/ReadFailure.h"

#include "host/ResourceStrings.h"

#include "GS/Guid.h"
#include "RebarionStrings.h"

#include <string>

namespace Cutlist {

namespace {
constexpr int32_t ElementUnreadable = Msg::kElementUnreadable;
}

void ReportUnreadableElement(const API_Guid& guid) {
    const std::string text =
        std::string(GetResString(130, ElementUnreadable)) + " " + GS::Guid(guid).ToString();
    ReportAlert(text.c_str());
}

} // namespace Cutlist
