// Parameters as JSON, shared by the library file and the project file.
#pragma once

#include "hostsim/Project.h"

#include <picojson.h>
#include <string>

namespace hostsim {

// {"name": .., "type": "RealNum"|"Length"|"Angle"|"Integer"|"Boolean"|"CString",
//  "value": number|text} or {..., "array": [[row], ...], "cols": n}.
bool ParamFromJson(const picojson::value& v, Param* out, std::string* error);
picojson::value ParamToJson(const Param& p);
// ParamToJson's pretty form nested depth levels deep, written directly.
void AppendParamJson(const Param& p, int depth, std::string* text);
// A parameter given by name only, in a project file: the value's JSON type
// decides its shape (number, text, array of rows of numbers or of texts).
bool ParamFromValue(const std::string& name, const picojson::value& v, Param* out,
                    std::string* error);

} // namespace hostsim
