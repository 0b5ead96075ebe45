// Plays the user's part of a modal dialog against the plug-in's handler.
#pragma once

#include "Internals.h"
#include "hostsim/DialogScript.h"

namespace hostsim {

// Sends a message to the dialog's handler; a click answered with an item
// number closes the dialog with it. The answer is journalled.
void SendDialogMessage(HostInternals& in, OpenDialog& d, int16_t message, int32_t item);

// Plays the script's actions in order; what cannot be played, and every
// expectation that does not hold, is noted as an answer failure.
void PlayDialogScript(HostInternals& in, OpenDialog& d, const DialogScript& script);

} // namespace hostsim
