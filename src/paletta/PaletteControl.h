// How the host drives the palette window, and the entry states that follow
// the selection.
#pragma once

#include "acapi/HostTypes.h"

GSErrCode PaletteControlCallback(int32_t refId, int32_t message, int64_t param);
GSErrCode SelectionChangeHandler(const API_Neig* selection);
