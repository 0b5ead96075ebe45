// The code tables of the database and automation services, and the
// identifiers the host gives its databases.
#pragma once

#include "../ServiceCall.h"

#include <vector>

namespace hostsim {

const CodeTable& DatabaseCodes();
const CodeTable& AutomateCodes();

// The 16-byte identifier of database id, and back (false: not one the host gives).
API_Guid DatabaseUnId(int32_t id);
bool DatabaseIdOf(const API_Guid& unId, int32_t* id);

} // namespace hostsim
