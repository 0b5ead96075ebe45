// One request through the exports: the compute call and the copy call.
#include "GoldenRequests.h"
#include "QuolixLibrary.h"

#include <benchmark/benchmark.h>

#include <picojson.h>

namespace {

using quolix_test::QuolixLibrary;

QuolixLibrary& Library() {
    static QuolixLibrary lib;
    return lib;
}

void RunRequest(benchmark::State& state, QuolixLibrary::RequestFn QuolixLibrary::*fn,
                const std::string& request) {
    QuolixLibrary& lib = Library();
    std::vector<char> buffer;
    for (auto _ : state) {
        int32_t length = 0;
        (lib.*fn)(1, request.c_str(), nullptr, &length);
        buffer.assign(static_cast<size_t>(length), '\0');
        (lib.*fn)(1, request.c_str(), buffer.data(), &length);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (buffer.size() < 2 || buffer[0] != '{')
        state.SkipWithError("no answer");
    state.counters["answer_bytes"] = double(buffer.size());
}

void BM_WallWithWindow(benchmark::State& state) {
    RunRequest(state, &QuolixLibrary::Wall, quolix_test::WallRequest(quolix_test::WindowWall()));
}

void BM_SlantedWall(benchmark::State& state) {
    RunRequest(state, &QuolixLibrary::Wall, quolix_test::WallRequest(quolix_test::SlantedWall()));
}

void BM_CurvedWall(benchmark::State& state) {
    RunRequest(state, &QuolixLibrary::Wall, quolix_test::WallRequest(quolix_test::QuarterWall()));
}

void BM_SlabWithHoles(benchmark::State& state) {
    RunRequest(state, &QuolixLibrary::Slab, quolix_test::SlabRequest(quolix_test::HoledSlab()));
}

void BM_RoofWithSkylight(benchmark::State& state) {
    RunRequest(state, &QuolixLibrary::Roof, quolix_test::RoofRequest(quolix_test::SkylightRoof()));
}

// The part of a request that is plain text handling: parsing the request.
void BM_ParseCurvedWallRequest(benchmark::State& state) {
    const std::string request = quolix_test::WallRequest(quolix_test::QuarterWall());
    for (auto _ : state) {
        picojson::value v;
        benchmark::DoNotOptimize(picojson::parse(v, request));
    }
}

BENCHMARK(BM_WallWithWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlantedWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlabWithHoles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofWithSkylight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCurvedWallRequest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
