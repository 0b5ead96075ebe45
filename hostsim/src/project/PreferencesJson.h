// The add-on's preferences record in the project file: kept across runs.
#pragma once

#include "hostsim/Project.h"

#include <picojson.h>

#include <string>

namespace hostsim {

// {"version": n, "sign": "WW" or a number, "hex": "..."}; false with a
// message naming the field when it does not hold that.
bool ReadPreferencesJson(const picojson::value& v, Project* p, std::string* error);
// Null when nothing has been stored.
picojson::value WritePreferencesJson(const Project& p);

} // namespace hostsim
