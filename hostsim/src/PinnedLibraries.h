// Keeps the shared libraries that a plug-in brought in with thread-local
// storage loaded after the plug-in goes. Unloading such a library leaves a
// stale thread-local block behind that LeakSanitizer's exit-time tracer
// walks into ("Tracer caught signal 11"); kept loaded, the block stays valid
// and is scanned like any other. The plug-in itself is not kept, so the next
// load starts it afresh.
#pragma once

#include <string>

namespace hostsim {

// Pins every library now loaded that has a thread-local segment, except the
// plug-in at pluginPath (the main program and libraries loaded before stay
// loaded anyway).
void PinThreadLocalLibraries(const std::string& pluginPath);

} // namespace hostsim
