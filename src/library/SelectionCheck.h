// The check that runs before every palette command.
#pragma once

#include "acapi/HostTypes.h"

// Checks that the library parts exist and that every selected reinforcement
// object admits this add-on's version, running its parameter script on the
// way. 0 lets the palette command run; the messages have been shown.
GSErrCode PrepareSelectedObjects();
