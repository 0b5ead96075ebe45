// Records the calls that the add-on makes into generation.
#pragma once

#include "acapi/HostTypes.h"

#include <vector>

struct LinkedCall {
    enum Kind { Update, Delete } kind;
    API_Guid guid;
};

std::vector<LinkedCall>& LinkedCalls();

// When set, the next call throws it instead of being recorded.
void ThrowOnNextLinkedCall(const char* what);
