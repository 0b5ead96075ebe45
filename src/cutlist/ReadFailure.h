// Telling the user which element a run could not read.
#pragma once

#include "acapi/HostTypes.h"

namespace Cutlist {

// "Error while reading the element!" followed by the element's GUID.
void ReportUnreadableElement(const API_Guid& guid);

} // namespace Cutlist
