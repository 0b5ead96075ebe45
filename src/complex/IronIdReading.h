// Reading an object's ID: its first "strIronID" parameter.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>

// The object's first "strIronID" as an 8-bit text into buf (size bytes, ends
// in 0); false when its parameters cannot be read or it has none.
bool ReadFirstIronId(const API_Guid& guid, char* buf, std::size_t size);
