// Trace hook for failures of single kernel operations. Writes nothing.
#pragma once

namespace quolix {

void TraceLog(const wchar_t* format, int number);

} // namespace quolix
