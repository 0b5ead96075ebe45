// The whole cutting-list command through the stand-in host on generated
// drawings of n bars: in n / 5 groups of equal bars (A<group>, one in seven
// without ID); n equal bars with distinct IDs; the groups with one bar in
// three not listed; the groups with IDs that have no consistent order (every
// tenth group A<group>x1, lying by text between A<k>9 and A<k+1>). Reports the plug-in's own
// time: in the thread's CPU time (plugin_cpu_s), the command's CPU time times the plug-in's
// share of the samples of its running time (cpu_samples, taken a few thousand times a second
// by the host, the host's calls back into the plug-in counted as the plug-in's), and in wall
// time (plugin_s), the command's time less the time inside host services; the outermost
// services called (services); and the peak bytes of the plug-in's host handles.
#include "BenchHost.h"
#include "cutlist/CuttingList.h"
#include "host/HostCalls.h"
#include "hostsim/Host.h"
#include "hostsim/ParamScripts.h"
#include "hostsim/ThreadCpuClock.h"

#include "KitsHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

enum Drawing { Groups = 0, EqualBarsDistinctIds = 1, ListedAndUnlisted = 2, UnorderedIds = 3 };

std::string IdOf(int drawing, int i, int g) {
    if (drawing == EqualBarsDistinctIds)
        return "A" + std::to_string(i);
    if (drawing == UnorderedIds)
        return "A" + std::to_string(g) + (g % 10 == 0 ? "x1" : "");
    return i % 7 == 0 ? "" : "A" + std::to_string(g);
}

void Draw(hostsim::Host& host, int pieces, int drawing) {
    host.ResetProject();
    std::string error;
    host.project().ReadLibraryFile(host.DefaultLibraryPath(), true, &error);
    const int groups = drawing == EqualBarsDistinctIds ? 1 : std::max(1, pieces / 5);
    for (int i = 0; i < pieces; ++i) {
        const int g = i % groups;
        const bool listed = drawing != ListedAndUnlisted || i % 3 != 0;
        const API_Guid guid = host.project().AddObject(
            "rf_rebar", {double(i % 300), double(i / 300)},
            {hostsim::Param::Numbers("ironData", 1, 3, {8.0 + g % 20, 1.0 + g / 20, 3.0}),
             hostsim::Param::Text("strIronID", IdOf(drawing, i, g)),
             hostsim::Param::Number("bIsListing", listed ? 1 : 0, APIParT_Boolean)});
        hostsim::Element* e = host.project().Find(guid);
        hostsim::RunParamScript("bar", *e);
    }
    host.project().AddObject("rf_list", {-5, -5});
}

void BM_CuttingListCommand(benchmark::State& state) {
    hostsim::Host& host = TheHost();
    const int pieces = static_cast<int>(state.range(0));
    double pluginSeconds = 0, pluginCpuSeconds = 0, peak = 0;
    int64_t services = 0, samples = 0;
    host.SampleCpu(true);
    for (auto _ : state) {
        state.PauseTiming();
        Draw(host, pieces, static_cast<int>(state.range(1)));
        host.journal().sink = nullptr;
        host.ResetHandlePeak();
        const int64_t serviceBefore = host.ServiceNanos();
        const int64_t callsBefore = host.ServiceCalls();
        const hostsim::CpuSamples samplesBefore = host.SampledCpu();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int64_t cpuStart = hostsim::ThreadCpuNanos();
        CreateCuttingList(3);
        const int64_t cpu = hostsim::ThreadCpuNanos() - cpuStart;
        const auto total = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        const hostsim::CpuSamples sampled = host.SampledCpu() - samplesBefore;
        pluginSeconds += std::chrono::duration<double>(total).count() -
                         (host.ServiceNanos() - serviceBefore) * 1e-9;
        pluginCpuSeconds += cpu * 1e-9 * sampled.PluginShare();
        samples += sampled.All();
        services += host.ServiceCalls() - callsBefore;
        peak = std::max(peak, double(host.PeakHandleBytes()));
        if (host.journal().ReportTexts() != std::vector<std::string>{"Optimalization finished!"})
            state.SkipWithError("the command did not finish");
        state.ResumeTiming();
    }
    host.SampleCpu(false);
    state.counters["plugin_s"] = pluginSeconds / double(state.iterations());
    state.counters["plugin_cpu_s"] = pluginCpuSeconds / double(state.iterations());
    state.counters["cpu_samples"] = double(samples) / double(state.iterations());
    state.counters["services"] = double(services) / double(state.iterations());
    state.counters["peak_handle_MB"] = peak / (1024.0 * 1024.0);
}

BENCHMARK(BM_CuttingListCommand)
    ->ArgsProduct({{1000, 10000, 50000},
                   {Groups, EqualBarsDistinctIds, ListedAndUnlisted, UnorderedIds}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
