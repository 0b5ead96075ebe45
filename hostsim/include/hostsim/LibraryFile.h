// The object library file (".lcf"): JSON listing the library parts with
// their unique IDs, parameters with defaults and parameter script names.
#pragma once

#include "hostsim/Project.h"

#include <string>
#include <vector>

namespace hostsim {

// Parses the file's text; parts get no index and no file here.
bool ParseLibraryText(const std::string& text, std::vector<LibPart>* parts, std::string* error);
bool ReadLibraryPath(const std::string& path, std::vector<LibPart>* parts, std::string* error);

// The object library file in the folder: its one ".lcf" file. "" when the
// folder holds none, or more than one (error says which).
std::string FindLibraryFile(const std::string& folder, std::string* error);

} // namespace hostsim
