// Parameter lists as the records (API_AddParType) of a memo's params handle.
#pragma once

#include "Internals.h"

#include <string>

namespace hostsim {

// Records back to back in a new handle; array values get handles of their own.
// All handles carry the memo id. Null when memory is out.
GSHandle MakeParamsHandle(HostInternals& in, const ParamList& params, int memo);
// Reads the records of a params handle passed in; false with the reason when a
// handle is not live or a record does not hold what its fields say.
bool ReadParamsHandle(const HandleTable& handles, GSHandle params, ParamList* out,
                      std::string* why);
// Disposes the records' array handles and the params handle.
void DisposeParamsHandle(HostInternals& in, GSHandle params);

} // namespace hostsim
