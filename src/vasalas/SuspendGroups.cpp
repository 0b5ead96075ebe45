/*
 * A scope guard turns the host's suspend groups on when they were off, and toggles them back only
 * if its own toggle succeeded.
 */
#include "vasalas/SuspendGroups.h"

#include "host/HostServices.h"

namespace {

GSErrCode ToggleSuspendGroups() {
    return HostElementTool(nullptr, 0, FourCC("SUSP"));
}

} // namespace

SuspendGroupsOn::SuspendGroupsOn() {
    bool on = false;
    HostEnvironment(FourCC("ISSG"), &on);
    if (!on)
        switchedOn_ = ToggleSuspendGroups() == NoError;
}

SuspendGroupsOn::~SuspendGroupsOn() {
    if (switchedOn_)
        ToggleSuspendGroups();
}
