// The two-call protocol shared by the request exports: a compute call keeps
// the answer and reports its length, the copy call hands it over and forgets
// it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quolix {

// Replaces answer with a new document or leaves it as it was; may throw on a
// malformed request.
using RequestRoutine = int32_t (*)(std::string_view request, std::string& answer);

// The one answer text of the process, empty until the first answer.
std::string& AnswerText();

// Compute call (buffer none): runs routine on a copy of the answer text and
// keeps the copy only when the routine returns normally, so a failing request
// leaves the answer as it was. Any exception becomes a result code. length :=
// answer length + 1 (when length is given). Copy call (buffer given): copies
// the answer and its terminating zero into buffer, empties the answer,
// answers 0; request and length are not touched.
int32_t RunPolygonRequest(const char* request, char* buffer, int32_t* length,
                          RequestRoutine routine) noexcept;

} // namespace quolix
