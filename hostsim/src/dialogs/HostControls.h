// Host controls that a dialog's user item can be turned into ('SUCC' of the
// Interface service); the dialog kit keeps their value.
#pragma once

#include "Internals.h"

namespace hostsim {

// Turns the user item of an open dialog into the host control of the record's
// type (18: layer pop-up, starting on the project's first layer).
GSErrCode TurnIntoHostControl(HostInternals& in, const API_UCCallbackType* uc);

} // namespace hostsim
