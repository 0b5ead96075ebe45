// Splits a thread's running time between the host and the plug-in without
// touching the services: a timer interrupts the thread a few thousand times a
// second and the signal handler counts where it stopped by the service depth.
#pragma once

#include "hostsim/ThreadCpuClock.h"

#include <csignal>
#include <ctime>

namespace hostsim {

class CpuSampler {
  public:
    // Samples the calling thread from now on, a sample being the host's while
    // depth > 0. Throws std::runtime_error when the timer or the handler
    // cannot be set, or another sampler is running.
    explicit CpuSampler(const volatile sig_atomic_t& depth);
    // Stops the timer and puts back the signal's earlier handler.
    ~CpuSampler();
    CpuSampler(const CpuSampler&) = delete;
    CpuSampler& operator=(const CpuSampler&) = delete;

    // The samples taken so far.
    CpuSamples Samples() const;

  private:
    timer_t timer_{};
    struct sigaction previous_ {};
};

} // namespace hostsim
