// The natural order of IDs: a trailing run of digits counts as a number when
// the rest of both IDs is the same, otherwise the texts' byte order decides.
#pragma once

#include <string_view>
#include <vector>

namespace Cutlist {

// Negative, zero or positive. Leading zeros do not count (A01 = A1); digit
// runs of any length are compared without overflow.
int CompareIds(const char* a, const char* b);

// Whether CompareIds orders these IDs consistently (transitive, with equal
// IDs comparing alike to every other), so that any stable sort gives the
// order of an adjacent-swap sort. IDs such as A9, A10 and A5x1 do not.
bool IdOrderIsConsistent(const std::vector<std::string_view>& ids);

} // namespace Cutlist
