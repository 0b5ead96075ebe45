// Asking the maker's server whether a newer add-on exists.
#pragma once

#include "update/UpdateChecker.h"

#include <string>

// The alert text of an outcome.
std::string UpdateCheckMessage(UpdateOutcome outcome);

// Runs the whole check against the configured endpoint and reports its
// outcome as an alert.
void CheckForUpdate();
