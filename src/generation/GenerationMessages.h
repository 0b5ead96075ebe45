// What generation and its update tell the user when a host service fails:
// messages of string list 130, named in RebarionStrings.h (Msg::k...).
#pragma once

#include <cstdint>

// Tells the user that the command could not run and why (string index of
// list 130). Without the add-on's own resources the text cannot be read: a
// line goes to standard error instead.
void ReportCommandFailed(int32_t index);

// Tells the user a count: string index of list 130 holds one "%d".
void ReportCount(int32_t index, int count);
