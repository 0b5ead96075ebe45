// The names of the host's services, as faults and call counts name them: the
// table's slot names, and "Service:CODE" for each code a code-taking service
// knows.
#pragma once

#include <string>
#include <vector>

namespace hostsim {

struct ServiceName {
    const char* name;               // the slot name, e.g. "GetElement"
    std::vector<const char*> codes; // the codes it knows, e.g. {"ISSG", "GLIB"}
};

// Every service of the table, in slot order.
const std::vector<ServiceName>& ServiceNames();

// "" when name is a service ("GetElement") or a service with one of its codes
// ("Environment:GLIB"); else why not, naming the nearest spelling when only
// the case differs.
std::string CheckServiceName(const std::string& name);

} // namespace hostsim
