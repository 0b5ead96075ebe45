#include "hostsim/Script.h"

namespace hostsim {

void Script::Clear() {
    cancelAt.clear();
    points.clear();
    dialogs.clear();
    alerts.clear();
    files.clear();
}

} // namespace hostsim
