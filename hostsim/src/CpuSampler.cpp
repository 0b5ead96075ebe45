#include "CpuSampler.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace hostsim {

namespace {

// The interval between samples of the thread's running time. The timer runs
// on the monotonic clock: a timer on the thread's CPU clock fires only at the
// kernel's tick (250 times a second on a usual kernel). While the thread waits
// the expiries collapse into one, delivered when it runs again, so samples
// still fall only on running time.
constexpr long kIntervalNanos = 250000;

// What the handler reads and counts; one sampler at a time.
struct Sampled {
    const volatile sig_atomic_t* depth = nullptr;
    std::atomic<int64_t> host{0};
    std::atomic<int64_t> plugin{0};
};
Sampled sampled;
std::atomic<bool> running{false};

void OnSample(int) {
    const volatile sig_atomic_t* depth = sampled.depth;
    if (depth == nullptr)
        return;
    (*depth > 0 ? sampled.host : sampled.plugin).fetch_add(1, std::memory_order_relaxed);
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("CPU sampler: ") + what + ": " + std::strerror(errno));
}

} // namespace

CpuSampler::CpuSampler(const volatile sig_atomic_t& depth) {
    if (running.exchange(true))
        throw std::runtime_error("CPU sampler: another sampler is running");
    sampled.host = 0;
    sampled.plugin = 0;
    sampled.depth = &depth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    struct sigaction action {};
    action.sa_handler = &OnSample;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGPROF, &action, &previous_) != 0) {
        sampled.depth = nullptr;
        running = false;
        Fail("sigaction");
    }
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGPROF;
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    const itimerspec every{{0, kIntervalNanos}, {0, kIntervalNanos}};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
        sigaction(SIGPROF, &previous_, nullptr);
        sampled.depth = nullptr;
        running = false;
        Fail("timer_create");
    }
    if (timer_settime(timer_, 0, &every, nullptr) != 0) {
        timer_delete(timer_);
        sigaction(SIGPROF, &previous_, nullptr);
        sampled.depth = nullptr;
        running = false;
        Fail("timer_settime");
    }
}

CpuSampler::~CpuSampler() {
    timer_delete(timer_);
    sampled.depth = nullptr;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    sigaction(SIGPROF, &previous_, nullptr);
    running = false;
}

CpuSamples CpuSampler::Samples() const {
    return {sampled.host.load(std::memory_order_relaxed),
            sampled.plugin.load(std::memory_order_relaxed)};
}

} // namespace hostsim
