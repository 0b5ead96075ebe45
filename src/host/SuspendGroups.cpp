/*
 * Brackets a command with the host's suspend-groups setting. The constructor reads the setting
 * with 'ISSG' and switches it on with 'SUSP' when it is off. The destructor switches it back only
 * when this object switched it on.
 */
#include "host/SuspendGroups.h"

#include "RebarionStrings.h"
#include "host/HostCalls.h"
#include "host/ResourceStrings.h"

namespace {

constexpr int32_t SuspendGroupsStillOnMessage = Msg::kSuspendGroupsStillOn;

GSErrCode ToggleSuspendGroups() {
    return HostElementTool(nullptr, 0, FourCC("SUSP"));
}

} // namespace

SuspendGroupsOn::SuspendGroupsOn() {
    bool on = false;
    // Without an answer the setting is left as the user has it.
    if (HostEnvironment(FourCC("ISSG"), &on) != NoError)
        return;
    if (!on)
        switchedOn_ = ToggleSuspendGroups() == NoError;
    on_ = on || switchedOn_;
}

SuspendGroupsOn::~SuspendGroupsOn() {
    if (switchedOn_ && ToggleSuspendGroups() != NoError)
        ReportResAlert(130, SuspendGroupsStillOnMessage);
}
