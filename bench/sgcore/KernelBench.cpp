// One wall request's kernel work: sew the body, extrude the layer band,
// intersect, triangulate every piece.
#include "SolidShapes.h"
#include "src/PlanarIntersection.h"

#include <benchmark/benchmark.h>

using namespace sgshapes;

namespace {

// Runs the whole request in the order generation uses. Every solid is rebuilt on each call, so
// each iteration times sewing, extruding, intersecting, triangulating and freeing.
void RunRequest(const std::vector<Polygon>& body, const Loop& bandBase, const SG_POINT& up,
                benchmark::State& state) {
    Owned<sgC3DObject> wall = Sew(body);
    Owned<sgC3DObject> band = Extrude(bandBase, up);
    // A failed step marks the benchmark as skipped and returns for this iteration.
    if (!wall || !band) {
        state.SkipWithError("no solid");
        return;
    }
    Owned<sgCGroup> group(sgBoolean::Intersection(*band, *wall));
    if (!group) {
        state.SkipWithError("no intersection");
        return;
    }
    int triangles = 0;
    // Each piece is triangulated and its triangle count summed, so DoNotOptimize keeps the work
    // from being dropped.
    for (sgC3DObject* piece : group->pieces) {
        piece->Triangulate(0, 0);
        triangles += piece->GetTriangles()->nTr;
    }
    benchmark::DoNotOptimize(triangles);
}

void BM_StraightWallWithWindow(benchmark::State& state) {
    const std::vector<Polygon> body = WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1);
    // Footprint from x -1 to 6 and y 0.05 to 0.25 at z -1, extruded by {0, 0, 5} in RunRequest.
    const Loop base{{-1, 0.05, -1}, {6, 0.05, -1}, {6, 0.25, -1}, {-1, 0.25, -1}};
    for (auto _ : state)
        RunRequest(body, base, {0, 0, 5}, state);
}
BENCHMARK(BM_StraightWallWithWindow)->Unit(benchmark::kMillisecond);

void BM_CurvedWall36Facets(benchmark::State& state) {
    // The ring's radii 4.95 and 4.75 lie between the 5.0 and 4.7 passed for the wall.
    const std::vector<Polygon> body = CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0);
    const Loop ring = RingOutline(36, M_PI / 2, 4.95, 4.75, -1.0);
    for (auto _ : state)
        RunRequest(body, ring, {0, 0, 5}, state);
}
BENCHMARK(BM_CurvedWall36Facets)->Unit(benchmark::kMillisecond);

// The same steps one by one, to see where the time goes.
struct Case {
    std::vector<Polygon> body;
    Loop bandBase;
};

// 0 gives the straight wall with a window; any other value gives the 36-facet curved wall. Both
// use the same inputs as the two whole-request benchmarks, so the step times can be set against
// those.
Case MakeCase(int which) {
    if (which == 0)
        return {WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1),
                {{-1, 0.05, -1}, {6, 0.05, -1}, {6, 0.25, -1}, {-1, 0.25, -1}}};
    return {CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0),
            RingOutline(36, M_PI / 2, 4.95, 4.75, -1.0)};
}

void BM_SewOnly(benchmark::State& state) {
    const Case c = MakeCase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Sew(c.body));
}
BENCHMARK(BM_SewOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExtrudeOnly(benchmark::State& state) {
    const Case c = MakeCase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Extrude(c.bandBase, {0, 0, 5}));
}
BENCHMARK(BM_ExtrudeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IntersectOnly(benchmark::State& state) {
    const Case c = MakeCase(static_cast<int>(state.range(0)));
    // The solids are built once outside the loop, so only intersecting and freeing the group is
    // timed.
    Owned<sgC3DObject> wall = Sew(c.body);
    Owned<sgC3DObject> band = Extrude(c.bandBase, {0, 0, 5});
    for (auto _ : state)
        benchmark::DoNotOptimize(Owned<sgCGroup>(sgBoolean::Intersection(*band, *wall)));
}
BENCHMARK(BM_IntersectOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same intersection through the kernel's general Boolean only.
void BM_IntersectGeneralOnly(benchmark::State& state) {
    const Case c = MakeCase(static_cast<int>(state.range(0)));
    Owned<sgC3DObject> wall = Sew(c.body);
    Owned<sgC3DObject> band = Extrude(c.bandBase, {0, 0, 5});
    // The switch is global, so it is turned back on after the loop. Left off, it would also change
    // every benchmark that follows.
    sgkernel::SetPlanarIntersectionEnabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Owned<sgCGroup>(sgBoolean::Intersection(*band, *wall)));
    sgkernel::SetPlanarIntersectionEnabled(true);
}
BENCHMARK(BM_IntersectGeneralOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TriangulateOnly(benchmark::State& state) {
    const Case c = MakeCase(static_cast<int>(state.range(0)));
    Owned<sgC3DObject> wall = Sew(c.body);
    Owned<sgC3DObject> band = Extrude(c.bandBase, {0, 0, 5});
    for (auto _ : state) {
        // The intersection is made with timing paused. The group is freed at the end of the loop
        // body, and that part is timed.
        state.PauseTiming();
        Owned<sgCGroup> group(sgBoolean::Intersection(*band, *wall));
        state.ResumeTiming();
        for (sgC3DObject* piece : group->pieces)
            piece->Triangulate(0, 0);
    }
}
BENCHMARK(BM_TriangulateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
