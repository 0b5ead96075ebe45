// How the element services hand an element out and take one in; shared by
// the element, default and notification services.
#pragma once

#include "../Internals.h"

#include <string>
#include <vector>

namespace hostsim {

// The record of the element (every field of its kind, the header).
void FillElementRecord(const Element& e, HostElementRecord* rec);
// Takes the fields of rec that mask sets (every field without a mask) into e;
// its type and GUID stay.
void TakeElementRecord(const HostElementRecord& rec, const HostElementRecord* mask, Element* e);
// Fills memo (cleared here) with the parts in mask the element has; the
// handles are counted under one memo named after service.
GSErrCode FillElementMemo(HostInternals& in, const Element& e, HostElementMemo* memo, uint64_t mask,
                          const std::string& service);
// A new handle holding the GUIDs of list, counted under origin, into *out.
GSErrCode NewGuidHandle(HostInternals& in, const std::vector<API_Guid>& list, const char* origin,
                        GSHandle* out);

} // namespace hostsim
