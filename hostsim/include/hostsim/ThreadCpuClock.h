// The calling thread's CPU time, and how it splits between the plug-in and the
// host, for benchmarks on a loaded machine.
#pragma once

#include <cstdint>
#include <ctime>

namespace hostsim {

inline int64_t ThreadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Samples of a thread's running time: inside a service (host) or outside
// every service, a host's call back into the plug-in included (plugin).
struct CpuSamples {
    int64_t host = 0;
    int64_t plugin = 0;

    int64_t All() const { return host + plugin; }
    // The plug-in's share of the samples (0 without samples).
    double PluginShare() const { return All() == 0 ? 0.0 : double(plugin) / double(All()); }
    CpuSamples operator-(const CpuSamples& earlier) const {
        return {host - earlier.host, plugin - earlier.plugin};
    }
};

} // namespace hostsim
