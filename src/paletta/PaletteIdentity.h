// How the host knows the toolbar palette's window.
#pragma once

#include "GS/Guid.h"

#include <cstdint>

extern const GS::Guid PaletteGuid;
extern const int32_t PaletteRefId;

// The sum of the GUID's four 32-bit words, modulo 2^32.
int32_t ComputePaletteRefId(const GS::Guid& guid);
