// Calls whose answer changes nothing the add-on or the user relies on: giving
// memory back, closing on a cleanup path, redraws, progress values, view calls
// (zoom, highlight, deselect), the keep-in-memory wish, the menu
// registrations and the unload's wait and unregistering, and reports (a failed
// report has nobody left to tell). Their answer is let go here, by name.
#pragma once

#include "acapi/HostTypes.h"

inline void BestEffort(GSErrCode) {}
