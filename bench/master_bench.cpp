// The Master search on midgame positions: nodes and nodes a second, on one core and on several.
#include <benchmark/benchmark.h>

#include "ai/master/search.h"
#include "ai/master/search_board.h"
#include "midgames.h"

namespace stackmate {
namespace {

// One search of `range(0)` milliseconds per iteration, the positions taken in turn; the counters
// give the nodes of a search and the nodes a second over all iterations.
void BM_MasterSearch(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    master::Search search;
    master::SearchBoard board;
    master::SearchLimits limits;
    limits.movetimeMs = static_cast<int>(state.range(0));
    size_t i = 0;
    uint64_t nodes = 0;
    for (auto _ : state) {
        board.Reset(views[i % views.size()], static_cast<int>(i % 2), false, {});
        ++i;
        const master::SearchResult result = search.Run(board, limits, nullptr);
        benchmark::DoNotOptimize(result.best);
        nodes += search.Nodes();
    }
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterSearch)->Arg(1000)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same searches on `range(1)` threads sharing the table: nodes a second of all threads
// together, to be read against one thread's.
void BM_MasterSearchThreads(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    master::Search search;
    master::SearchBoard board;
    master::SearchLimits limits;
    limits.movetimeMs = static_cast<int>(state.range(0));
    limits.threads = static_cast<int>(state.range(1));
    size_t i = 0;
    uint64_t nodes = 0;
    int depths = 0;
    for (auto _ : state) {
        board.Reset(views[i % views.size()], static_cast<int>(i % 2), false, {});
        ++i;
        const master::SearchResult result = search.Run(board, limits, nullptr);
        benchmark::DoNotOptimize(result.best);
        nodes += search.Nodes();
        depths += result.info.depth;
    }
    state.counters["depth"] =
        benchmark::Counter(static_cast<double>(depths), benchmark::Counter::kAvgIterations);
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterSearchThreads)
    ->ArgsProduct({{1000}, {1, 2, 4, 8}})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A search of every position to the fixed depth `range(0)` per iteration, each from an empty
// transposition table and fresh move ordering: the same tree on every run of the same program,
// so that a speed change is judged on the same work. The counters give the nodes of all eight
// searches (equal between two builds that changed speed only) and the nodes a second.
void BM_MasterFixedDepth(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    master::Search search;
    master::SearchBoard board;
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxDepth = static_cast<int>(state.range(0));
    uint64_t nodes = 0;
    uint64_t treeNodes = 0;
    for (auto _ : state) {
        treeNodes = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            state.PauseTiming();
            search.Table().Clear();
            board.Reset(views[i], static_cast<int>(i % 2), false, {});
            state.ResumeTiming();
            const master::SearchResult result = search.Run(board, limits, nullptr);
            benchmark::DoNotOptimize(result.best);
            treeNodes += search.Nodes();
        }
        nodes += treeNodes;
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(treeNodes));
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterFixedDepth)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Make and unmake of every turn of the root, the search's innermost cost.
void BM_MasterMakeUnmake(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    master::SearchBoard board;
    master::MoveList list;
    size_t i = 0;
    int64_t made = 0;
    for (auto _ : state) {
        board.Reset(views[i++ % views.size()], 0, false, {});
        board.GenerateMoves(list);
        for (const master::Move& m : list)
            if (board.Make(m)) {
                ++made;
                board.Unmake();
            }
    }
    state.counters["makes"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterMakeUnmake);

}  // namespace
}  // namespace stackmate
