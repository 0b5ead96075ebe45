// Elements of the project file: every kind with its record fields, memo
// polygon and parameters; and the small value forms the file shares.
#pragma once

#include "JsonFields.h"
#include "ParamJson.h"
#include "hostsim/Project.h"

#include <picojson.h>
#include <string>
#include <vector>

namespace hostsim {

// "element \"label\"" or "element #n" for messages.
std::string ElementPlace(const picojson::value& v, int n);
std::string ElementTypeName(API_ElemTypeID type);

// Reads one element into *out, checked against the project's library parts
// and the model's layers, stories and composites. A skylight's roof comes
// back by name in *roof. False with a message naming the place and field.
bool ReadElement(const picojson::value& v, const std::string& place, const Project& project,
                 const Model& model, Element* out, std::string* roof, std::string* error);
picojson::value WriteElement(const Element& e, const Project& project, const Model& model);
// WriteElement's pretty form nested depth levels deep, its parameters written
// directly instead of built as JSON values first; with shared, the records
// lists share are written once.
void AppendElementJson(const Element& e, const Project& project, const Model& model, int depth,
                       JsonText& text, SharedParamTexts* shared = nullptr);

bool ReadZoom(JsonFields& f, Zoom* out);
// A polygon in the project file's form (contours of vertices); "" or what is wrong.
std::string ReadPolygonValue(const picojson::value& contours, PlanPolygon* out);
picojson::value WriteZoom(const Zoom& z);

bool BytesFromHex(const std::string& text, std::vector<unsigned char>* out, std::string* problem);
bool BytesFromBase64(const std::string& text, std::vector<unsigned char>* out,
                     std::string* problem);
std::string BytesToHex(const std::vector<unsigned char>& bytes);

} // namespace hostsim
