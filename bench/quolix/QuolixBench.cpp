// One request through the exports: the compute call and the copy call.
#include "BodyRequestReader.h"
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
        int32_t job = 0;
        lib.BeginJob(&job);
        int32_t length = 0;
        (lib.*fn)(job, request.c_str(), nullptr, &length);
        buffer.assign(static_cast<size_t>(length), '\0');
        (lib.*fn)(job, request.c_str(), buffer.data(), &length);
        lib.EndJob(job);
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

// 25 m long with 50 windows of 0.3 x 0.6 m in one row.
void BM_WallWith50Windows(benchmark::State& state) {
    quolix_test::StraightWall w;
    w.length = 25;
    for (int i = 0; i < 50; ++i)
        w.openings.push_back({0.1 + 0.5 * i, 1.0, 0.4 + 0.5 * i, 1.6});
    RunRequest(state, &QuolixLibrary::Wall, quolix_test::WallRequest(w));
}

// The quarter wall in 200 facets.
void BM_CurvedWall200Facets(benchmark::State& state) {
    quolix_test::CurvedWall w = quolix_test::QuarterWall();
    w.facets = 200;
    RunRequest(state, &QuolixLibrary::Wall, quolix_test::WallRequest(w));
}

// The curved wall's request (20 kB) parsed into a whole picojson document,
// which the library does only for a text its one-pass reading declines.
void BM_ParseCurvedWallRequest(benchmark::State& state) {
    const std::string request = quolix_test::WallRequest(quolix_test::QuarterWall());
    for (auto _ : state) {
        picojson::value v;
        benchmark::DoNotOptimize(picojson::parse(v, request));
    }
}

// The library's own reading of the same request: the body's lists in one
// pass, the other keys into a small document.
void BM_ReadCurvedWallRequest(benchmark::State& state) {
    const std::string request = quolix_test::WallRequest(quolix_test::QuarterWall());
    for (auto _ : state) {
        picojson::value root;
        quolix::BodyModel body;
        if (!quolix::ReadBodyRequest(request, root, body))
            state.SkipWithError("not read in one pass");
        benchmark::DoNotOptimize(body.vertices.data());
    }
}

BENCHMARK(BM_WallWithWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlantedWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallWith50Windows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedWall200Facets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlabWithHoles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofWithSkylight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCurvedWallRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCurvedWallRequest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
