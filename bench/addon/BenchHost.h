// The stand-in host the plug-in benchmarks share: made once, with the
// plug-in loaded and the host services bound for the benchmark's own calls.
// The target defines REBARION_BIN_DIR, where the plug-in is built.
#pragma once

#include "host/HostCalls.h"
#include "hostsim/Host.h"

#include "KitsHost.h"

#include <cstdlib>
#include <string>

inline hostsim::Host& TheHost() {
    static hostsim::Host* host = [] {
        auto* h = new hostsim::Host();
        h->TimeServices(true);
        if (h->LoadPlugin(std::string(REBARION_BIN_DIR) + "/Rebarion_AC24.so") != NoError)
            std::abort();
        BindHostServices(&h->Table());
        SetHostToken(h->Token());
        KitsBindHost(&HostTable());
        return h;
    }();
    return *host;
}
