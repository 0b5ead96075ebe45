// Loading the reinforcement object library.
#pragma once

#include "acapi/HostTypes.h"

// Adds the library file beside the add-on to the host's libraries (0 when it
// is there already).
GSErrCode LoadReinforcementLibrary();

// The menus' loading step: loads the library and reports a failure.
void LoadLibraryCommand();
