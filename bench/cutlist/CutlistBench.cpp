// Grouping and the ID stages on n pieces. Shape 0: n / 5 groups, pieces of
// one shape mostly carry their shape's number, one in ten another shape's
// number, so that merging and compressing have work. Shape 1: n equal bars
// with distinct IDs, which compressing merges into one group. Shape 2: as 0,
// one piece in three not listed. The last figures are the sort of IDs that
// break transitivity (10a among 9 and 10, A5x1 among A9 and A10).
#include "cutlist/Grouping.h"
#include "cutlist/PlacementManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Cutlist;

struct Piece {
    IronProperties record;
    std::string id;
};

enum Drawing { ShapeNumbers = 0, EqualBarsDistinctIds = 1, ListedAndUnlisted = 2 };

std::vector<Piece> MakePieces(int n, int drawing = ShapeNumbers) {
    const int shapes = drawing == EqualBarsDistinctIds ? 1 : std::max(1, n / 5);
    std::mt19937 rng(7);
    std::vector<Piece> pieces;
    pieces.reserve(n);
    for (int k = 0; k < n; ++k) {
        const int shape = static_cast<int>(rng() % shapes);
        Piece piece;
        IronProperties& r = piece.record;
        r.isBar = 1;
        r.isListing = drawing == ListedAndUnlisted && k % 3 == 0 ? 0 : 1;
        r.typeRows = {{1, 0, 0, 3}};
        r.dataRows = {{double(shape), double(shape % 7), 120.0}};
        r.extraRows = {std::vector<double>(10, 0.0)};
        for (auto& column : r.listingColumns)
            column = {1.0};
        CopyIdText(r.quality, "B500");
        const int label = rng() % 10 == 0 ? static_cast<int>(rng() % shapes) : shape;
        piece.id = std::to_string(drawing == EqualBarsDistinctIds ? k + 1 : label + 1);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

void Group(const std::vector<Piece>& pieces, IronGroups& groups) {
    PieceGrouping grouping(groups);
    for (const Piece& piece : pieces)
        grouping.Add(std::make_unique<IronProperties>(piece.record), piece.id.c_str(), false);
}

void BM_Grouping(benchmark::State& state) {
    const std::vector<Piece> pieces = MakePieces(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IronGroups groups;
        Group(pieces, groups);
        benchmark::DoNotOptimize(groups.GetItemCount());
        state.PauseTiming();
        groups.Clear();
        state.ResumeTiming();
    }
}

// MergeIds, SortById, Compress, SortById, as the cutting-list command runs them.
void BM_MergeSortCompress(benchmark::State& state) {
    const std::vector<Piece> pieces =
        MakePieces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        IronGroups groups;
        Group(pieces, groups);
        state.ResumeTiming();
        PlacementManager manager(1);
        manager.MergeIds(groups);
        manager.SortById(groups);
        manager.Compress(groups);
        manager.SortById(groups);
        benchmark::DoNotOptimize(groups.GetItemCount());
        state.PauseTiming();
        groups.Clear();
        state.ResumeTiming();
    }
}

void SortIds(benchmark::State& state, const std::vector<std::string>& ids) {
    for (auto _ : state) {
        state.PauseTiming();
        IronGroups groups;
        for (const std::string& id : ids)
            groups.Push(std::make_unique<IronArrayByProperty>(IronProperties(), id.c_str()));
        state.ResumeTiming();
        PlacementManager(1).SortById(groups);
        benchmark::DoNotOptimize(groups.GetItemCount());
        state.PauseTiming();
        groups.Clear();
        state.ResumeTiming();
    }
}

// n / 5 groups numbered 1 up, one in a hundred with an "a" after its number.
void BM_SortByIdNotTransitive(benchmark::State& state) {
    const int groupsCount = static_cast<int>(state.range(0)) / 5;
    std::mt19937 rng(9);
    std::vector<std::string> ids;
    for (int i = 1; i <= groupsCount; ++i)
        ids.push_back(i % 100 == 0 ? std::to_string(i) + "a" : std::to_string(i));
    std::shuffle(ids.begin(), ids.end(), rng);
    SortIds(state, ids);
}

// n groups: A1, A2, ... with one in three an A<k>x1, shuffled.
void BM_SortByIdMixedIds(benchmark::State& state) {
    const int groupsCount = static_cast<int>(state.range(0));
    std::mt19937 rng(10);
    std::vector<std::string> ids;
    for (int i = 1; i <= groupsCount; ++i)
        ids.push_back("A" + std::to_string(i) + (i % 3 == 0 ? "x1" : ""));
    std::shuffle(ids.begin(), ids.end(), rng);
    SortIds(state, ids);
}

} // namespace

BENCHMARK(BM_Grouping)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSortCompress)
    ->ArgsProduct({{1000, 10000, 50000}, {ShapeNumbers, EqualBarsDistinctIds, ListedAndUnlisted}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByIdNotTransitive)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByIdMixedIds)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
