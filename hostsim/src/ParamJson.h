// Parameters as JSON, shared by the library file and the project file.
#pragma once

#include "hostsim/Project.h"
#include "project/JsonText.h"

#include <picojson.h>
#include <string>
#include <unordered_map>

namespace hostsim {

// {"name": .., "type": "RealNum"|"Length"|"Angle"|"Integer"|"Boolean"|"CString",
//  "value": number|text} or {..., "array": [[row], ...], "cols": n}.
bool ParamFromJson(const picojson::value& v, Param* out, std::string* error);
picojson::value ParamToJson(const Param& p);
// ParamToJson's pretty form nested depth levels deep, written directly.
void AppendParamJson(const Param& p, int depth, JsonText& text);
void AppendParamJson(const Param& p, int depth, std::string* text);
// The texts of records that many lists share (a part's defaults), each
// written once and copied after that. Keyed by the record's address: keep it
// only while the lists it has seen stay alive and unchanged.
class SharedParamTexts {
  public:
    // Appends record i of params as AppendParamJson would.
    void Append(const ParamList& params, std::size_t i, int depth, JsonText& text);

  private:
    struct Written {
        int depth = 0;
        std::string text;
    };
    std::unordered_map<const Param*, Written> texts_;
};
// A parameter given by name only, in a project file: the value's JSON type
// decides its shape (number, text, array of rows of numbers or of texts).
bool ParamFromValue(const std::string& name, const picojson::value& v, Param* out,
                    std::string* error);

} // namespace hostsim
