#include "TraceLog.h"

namespace quolix {

void TraceLog(const wchar_t* /*format*/, int /*number*/) {}

} // namespace quolix
