// The identifiers the host gives its databases, and the window change both
// the Database and the Automate service know ('CHWD').
#pragma once

#include "../Internals.h"

namespace hostsim {

// The 16-byte identifier of database id, and back (false: not one the host gives).
API_Guid DatabaseUnId(int32_t id);
bool DatabaseIdOf(const API_Guid& unId, int32_t* id);

// 'CHWD': makes the database the record names current.
GSErrCode ChangeWindow(HostInternals& in, void* par1, void*);

} // namespace hostsim
