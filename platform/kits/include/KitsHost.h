// The one link between the kits and the host: the service table that the
// kit calls which reach the host (dialog kit, shell) go through.
#pragma once

#include "acapi/HostServices.h"

// Binds the kits to the host's table; null unbinds. The table must outlive
// the binding (the add-on passes its own copy of the host's table).
void KitsBindHost(const HostNamedServices* services);

// The bound table, or null when none is bound.
const HostNamedServices* KitsHost();
