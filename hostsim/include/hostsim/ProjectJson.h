// Project files: the model as JSON, read before a run and written after it.
#pragma once

#include "hostsim/Project.h"

#include <ostream>
#include <string>

namespace hostsim {

class Host;

// Fills host.project() from the text; library paths relative to baseDir.
bool ParseProjectJson(const std::string& text, Host& host, const std::string& baseDir,
                      std::string* error);
// The same; messages begin with source (the file's name). The model is
// taken only when the whole text is sound; otherwise the project stays new.
bool ParseProjectJson(const std::string& text, Host& host, const std::string& baseDir,
                      std::string* error, const std::string& source);
// The same, the whole text parsed into one document before it is read (as
// the reader was before it read the elements one at a time).
bool ParseProjectDocument(const std::string& text, Host& host, const std::string& baseDir,
                          std::string* error, const std::string& source);
std::string WriteProjectJson(const Project& project);
// The same text written to out piece by piece, so that a large model is never
// held as one document; false when out fails.
bool WriteProjectJson(const Project& project, std::ostream& out);

} // namespace hostsim
