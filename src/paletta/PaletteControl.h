// How the host drives the palette window, and the entry states that follow
// the selection.
#pragma once

#include "acapi/HostTypes.h"
#include "paletta/PaletteCommands.h"

GSErrCode PaletteControlCallback(int32_t refId, int32_t message, int64_t param);
// Registers the palette's window with the host (PaletteControlCallback); every
// palette made from then on runs these commands.
GSErrCode RegisterPaletteWindow(const PaletteCommands& commands);
GSErrCode SelectionChangeHandler(const API_Neig* selection);
