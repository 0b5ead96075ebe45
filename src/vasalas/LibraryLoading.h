// Loading the reinforcement object library and checking the selected objects.
#pragma once

#include "acapi/HostTypes.h"

// Adds the library file beside the add-on to the host's libraries (0 when it
// is there already).
GSErrCode LoadReinforcementLibrary();

// The first menu's loading step: reports a failure.
void LoadLibraryCommand();
