/*
 * Holds the host services pointer given to KitsBindHost; KitsHost returns null until one is bound.
 */
#include "KitsHost.h"

namespace {

const HostNamedServices* gHost = nullptr;

} // namespace

void KitsBindHost(const HostNamedServices* services) {
    gHost = services;
}

const HostNamedServices* KitsHost() {
    return gHost;
}
