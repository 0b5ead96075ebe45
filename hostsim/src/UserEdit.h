// The user's edits of an element, made as the host makes them: one undo step
// for the edit and whatever the plug-in does in the element notification.
#pragma once

#include "Internals.h"

#include <functional>
#include <string>

namespace hostsim {

// Element notification codes, as the plug-in knows them.
constexpr int32_t kEventChanged = ElementEventChanged;
constexpr int32_t kEventEdited = ElementEventEdited;
constexpr int32_t kEventDeleted = ElementEventDeleted;

// Changes the element (in any database) by `edit` on a copy ("" or why not),
// remakes its outline and bodies, and stores it as the undo step `name`. An
// observed element's handler then gets one event `code` while
// GetPreviousElement answers the element as it was. Answers "" or why the
// edit was refused (nothing changed then).
std::string UserEdit(HostInternals& in, const API_Guid& guid, const std::string& name, int32_t code,
                     const std::function<std::string(Element&)>& edit);
// Deletes the element as the undo step `name`; an observed element's handler
// gets the delete event while its links and user data still resolve.
std::string UserDelete(HostInternals& in, const API_Guid& guid, const std::string& name);

} // namespace hostsim
