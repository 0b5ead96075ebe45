// The calling thread's CPU time, for benchmarks that split a command's time
// between the plug-in and the host on a loaded machine.
#pragma once

#include <cstdint>
#include <ctime>

namespace hostsim {

inline int64_t ThreadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace hostsim
