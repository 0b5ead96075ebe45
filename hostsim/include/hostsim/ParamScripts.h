// The stand-in parameter scripts of the library parts, selected by name from
// the library file. A script reads the object's input parameters and writes
// the ones it derives.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/Project.h"

#include <string>

namespace hostsim {

constexpr double SteelDensity = 7850.0; // kg/m3

// Runs the named script on the object; unknown names answer APIERR_BADID.
GSErrCode RunParamScript(const std::string& script, Element& object);
bool HasParamScript(const std::string& script);

} // namespace hostsim
