// Reinforcement generation through the stand-in host and the real geometry
// library: one command on n composite walls (one side pick each), and one
// wall edit whose two linked objects are recomputed inside the element
// notification. Reports the plug-in's own time (total less the time inside
// host services and inside the geometry library's wall requests) and the
// geometry library's time.
#include "BenchHost.h"
#include "generation/AssociativeUpdate.h"
#include "generation/GeometryTime.h"
#include "generation/ReinforcementCommand.h"
#include "generation/WallLayer.h"
#include "generation/WallRequest.h"
#include "host/HostCalls.h"
#include "hostsim/Host.h"

#include "KitsHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// n composite walls 5 m long, 0.32 thick, one under the other, with a window.
std::vector<API_Guid> Walls(hostsim::Host& host, int n) {
    host.ResetProject();
    host.journal().sink = nullptr;
    std::string error;
    host.project().ReadLibraryFile(host.DefaultLibraryPath(), true, &error);
    hostsim::Composite c;
    c.index = 1;
    c.name = "Plaster, concrete, insulation";
    c.skins = {{0.02, 0}, {0.2, hostsim::kSkinCoreFlag}, {0.1, 0}};
    host.project().composites.push_back(c);
    std::vector<API_Guid> walls;
    for (int i = 0; i < n; ++i) {
        const API_Guid g = host.project().AddElement(API_WallID);
        hostsim::Element* e = host.project().Find(g);
        e->wall.begC = {0, 2.0 * i};
        e->wall.endC = {5, 2.0 * i};
        e->wall.thickness = 0.32;
        e->wall.height = 3.0;
        e->wall.modelElemStructureType = API_CompositeStructure;
        e->wall.composite = 1;
        e->openings = {{2.0, 1.2, 0.9, 1.4}};
        hostsim::RefreshShape(host.project(), *e);
        walls.push_back(g);
    }
    return walls;
}

// Queues the answers of one command on the walls: a mesh, one click per
// wall (left side), no more reinforcement.
void Answers(hostsim::Host& host, int n, int definitions) {
    for (int d = 0; d < definitions; ++d) {
        hostsim::SettingsAnswer mesh;
        mesh.part = "rf_mesh";
        mesh.overrides = {{"iPosition", 2.0}, {"LayerPosY", 0.03}};
        host.script().AnswerSettings(mesh);
        for (int i = 0; i < n; ++i)
            host.script().AnswerPoint({2.5, 2.0 * i + (d == 0 ? 0.5 : -1.0), 0});
        host.script().AnswerAlert(d + 1 == definitions ? 1 : 2);
    }
}

struct Clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t service, geometry;
    explicit Clock(hostsim::Host& host)
        : service(host.ServiceNanos()), geometry(GeometryRequestNanos()) {}
    // Seconds of the whole, of the geometry library and of the plug-in itself.
    void Add(hostsim::Host& host, double* total, double* geometryS, double* plugin) const {
        const double all =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double g = (GeometryRequestNanos() - geometry) * 1e-9;
        const double s = (host.ServiceNanos() - service) * 1e-9;
        *total += all;
        *geometryS += g;
        *plugin += all - g - s;
    }
};

void Report(benchmark::State& state, double total, double geometry, double plugin) {
    const double n = static_cast<double>(state.iterations());
    state.counters["total_ms"] = 1e3 * total / n;
    state.counters["geometry_ms"] = 1e3 * geometry / n;
    state.counters["plugin_ms"] = 1e3 * plugin / n;
    state.counters["plugin_per_geometry"] = geometry > 0 ? plugin / geometry : 0.0;
}

void BM_GenerationOnWalls(benchmark::State& state) {
    hostsim::Host& host = TheHost();
    const int n = static_cast<int>(state.range(0));
    double total = 0, geometry = 0, plugin = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<API_Guid> walls = Walls(host, n);
        host.project().Select(walls);
        Answers(host, n, 1);
        const std::size_t before = host.project().elements.size();
        state.ResumeTiming();
        const Clock clock(host);
        CreateReinforcementForSelection(API_WallID);
        clock.Add(host, &total, &geometry, &plugin);
        state.PauseTiming();
        if (host.project().elements.size() != before + static_cast<std::size_t>(n))
            state.SkipWithError("not every wall got its object");
        state.ResumeTiming();
    }
    Report(state, total, geometry, plugin);
}

void BM_WallEditWithTwoObjects(benchmark::State& state) {
    hostsim::Host& host = TheHost();
    const std::vector<API_Guid> walls = Walls(host, 1);
    host.project().Select(walls);
    Answers(host, 1, 2);
    CreateReinforcementForSelection(API_WallID);
    if (host.project().LinkedTo(walls[0]).size() != 2)
        state.SkipWithError("the wall did not get its two objects");
    double total = 0, geometry = 0, plugin = 0;
    double y = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hostsim::Element* wall = host.project().Find(walls[0]);
        y += 0.01;
        wall->wall.begC.y = wall->wall.endC.y = y;
        hostsim::RefreshShape(host.project(), *wall);
        state.ResumeTiming();
        const Clock clock(host);
        UpdateLinkedReinforcement(walls[0]);
        clock.Add(host, &total, &geometry, &plugin);
    }
    Report(state, total, geometry, plugin);
}

// One wall request per wall: read from the host, its layer worked out and
// its polygon request written, as generation does for each wall.
void BM_WallRequestPerWall(benchmark::State& state) {
    hostsim::Host& host = TheHost();
    const int n = static_cast<int>(state.range(0));
    const std::vector<API_Guid> walls = Walls(host, n);
    double total = 0, geometry = 0, plugin = 0;
    for (auto _ : state) {
        const Clock clock(host);
        for (const API_Guid& g : walls) {
            WallRequest request;
            if (!ReadWallRequest(g, &request))
                state.SkipWithError("a wall has no request");
            const WallLayer layer = WallLayerOf(request, request.snapshot.wall, true, 0.03);
            std::string text = WritePolygonRequest(request, layer.depth, layer.depth + 0.5);
            benchmark::DoNotOptimize(text);
        }
        clock.Add(host, &total, &geometry, &plugin);
    }
    Report(state, total, geometry, plugin);
}

BENCHMARK(BM_WallRequestPerWall)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GenerationOnWalls)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WallEditWithTwoObjects)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
