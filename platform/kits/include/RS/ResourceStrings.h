// Strings of a plug-in's string lists, fetched from its resource module.
#pragma once

#include "GS/UniString.h"
#include "acapi/HostServices.h"

#include <cstdint>
#include <string>

// String index (from 1) of list, whole whatever its length (the module may
// cut a string to the buffer or refuse a buffer too small). Errors:
// APIERR_BADID for a null output or a module without a fetch callback,
// APIERR_BADINDEX for an index below 1, or the module's own code for a
// missing list or string. *out changes only on success.
[[nodiscard]] GSErrCode RSGetIndUniString(GS::UniString* out, const HostResourceModule* module,
                                          int32_t list, int32_t index);

// The same as an 8-bit (Windows-1252) text; unmappable characters become '?'.
[[nodiscard]] GSErrCode RSGetIndString(std::string* out8bit, const HostResourceModule* module,
                                       int32_t list, int32_t index);
