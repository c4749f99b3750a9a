// Board-copy recomputation, apply/undo and cloning on midgame positions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/board_view.h"

#include "midgames.h"

namespace stackmate {
namespace {

void BM_UpdateBoardStats(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    size_t i = 0;
    for (auto _ : state) {
        // The positions are taken in turn, so the figure is a mean over the boards and includes
        // the cost of switching from one to another.
        BoardView& view = views[i++ % views.size()];
        view.UpdateBoardStats();
        benchmark::DoNotOptimize(view.movablePieces[0].data());
    }
}
BENCHMARK(BM_UpdateBoardStats);

// The same on one board copy, as the search recomputes its one clone again and again.
void BM_UpdateBoardStatsOneCopy(benchmark::State& state) {
    // The argument is the index of one position, so each of the eight gets its own figure.
    BoardView& view = Midgames::Get().Views()[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        view.UpdateBoardStats();
        benchmark::DoNotOptimize(view.movablePieces[0].data());
    }
}
BENCHMARK(BM_UpdateBoardStatsOneCopy)->DenseRange(0, 7);

void BM_CalculateAttacksMatrix(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    size_t i = 0;
    for (auto _ : state) {
        BoardView& view = views[i++ % views.size()];
        view.CalculateAttacksMatrix();
        benchmark::DoNotOptimize(view.attacks[0][4][4].attacks);
    }
    // The views are shared with the other benchmarks, so a full recomputation puts their
    // statistics in order again after the attack calculation ran alone.
    for (BoardView& view : views)
        view.UpdateBoardStats();
}
BENCHMARK(BM_CalculateAttacksMatrix);

// One candidate of the search: apply (which recomputes everything) and take back.
void BM_MovePieceUndo(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    struct Candidate {
        size_t view;
        Vec2i from, to;
    };
    // Collected before the timed loop, so that generating moves is not part of the figure. A
    // candidate names its view by index and its piece by square, which stays right because each
    // move is undone before the next.
    std::vector<Candidate> candidates;
    for (size_t v = 0; v < views.size(); ++v) {
        // Refreshes the lists of movable pieces that the loops below read.
        views[v].UpdateBoardStats();
        for (int side = 0; side < 2; ++side)
            for (const Vec2i from : views[v].movablePieces[side])
                for (const Vec2i to : views[v].GetPieceMoves(from))
                    candidates.push_back({v, from, to});
    }
    size_t i = 0;
    for (auto _ : state) {
        const Candidate& c = candidates[i++ % candidates.size()];
        BoardView& view = views[c.view];
        // The piece and its tier are looked up anew for each candidate, so this lookup is timed as
        // well.
        const auto [piece, tier] = view.table.GetPieceWithTier(c.from.x, c.from.y);
        benchmark::DoNotOptimize(view.MovePiece(piece, c.from, tier, c.to));
        // Without this the next candidate of the same view would start from a changed board, where
        // its square may be empty or hold another piece.
        view.Undo();
    }
    for (BoardView& view : views)
        view.UpdateBoardStats();
    state.counters["candidates"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_MovePieceUndo);

void BM_Clone(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    size_t i = 0;
    for (auto _ : state) {
        // The copy is destroyed at the end of each pass, so the figure covers both building and
        // freeing it.
        BoardView copy = views[i++ % views.size()].Clone();
        benchmark::DoNotOptimize(copy.table.piecesCount[0]);
    }
}
BENCHMARK(BM_Clone);

// A clone followed by its first recomputation, as the search starts a decision.
void BM_CloneAndUpdate(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    size_t i = 0;
    for (auto _ : state) {
        BoardView copy = views[i++ % views.size()].Clone();
        copy.UpdateBoardStats();
        benchmark::DoNotOptimize(copy.movablePieces[1].data());
    }
}
BENCHMARK(BM_CloneAndUpdate);

// The same into one scratch copy whose buffers are reused.
void BM_CloneIntoAndUpdate(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    // Lives outside the loop, so only the first pass starts from an empty board; later passes
    // overwrite the copy of the view before.
    BoardView scratch;
    size_t i = 0;
    for (auto _ : state) {
        views[i++ % views.size()].CloneInto(scratch);
        scratch.UpdateBoardStats();
        benchmark::DoNotOptimize(scratch.movablePieces[1].data());
    }
}
BENCHMARK(BM_CloneIntoAndUpdate);

}  // namespace
}  // namespace stackmate
