// The code tables of the database and automation services, and the
// identifiers the host gives its databases.
#pragma once

#include "../Internals.h"

#include <vector>

namespace hostsim {

// One code of a code-taking service: its four letters and what it does.
struct CodeEntry {
    const char* code;
    GSErrCode (*run)(HostInternals& in, void* par1, void* par2);
};

// Runs the table's entry for code inside a ServiceCall of service; an
// unknown code is journalled and answers APIERR_BADID.
GSErrCode DispatchCode(const std::vector<CodeEntry>& table, const char* service, HostToken token,
                       GSType code, void* par1, void* par2);

const std::vector<CodeEntry>& DatabaseCodes();
const std::vector<CodeEntry>& AutomateCodes();

// The 16-byte identifier of database id, and back (false: not one the host gives).
API_Guid DatabaseUnId(int32_t id);
bool DatabaseIdOf(const API_Guid& unId, int32_t* id);

} // namespace hostsim
