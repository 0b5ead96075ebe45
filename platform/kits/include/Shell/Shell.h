// The shell's "open a document" call, reaching the host through the bound
// service table (see KitsHost.h).
#pragma once

#include <cstdint>

constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_SHOWDEFAULT = 10;

// Opens path with verb; answers the host's value, or 0 when no table or
// slot is bound.
int64_t ShellExecuteA(void* window, const char* verb, const char* path, const char* params,
                      const char* dir, int32_t show);
