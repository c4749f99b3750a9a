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

namespace stackmate {
namespace {

// Midgame positions: 26 pieces a side from the standard set, about a third of them stacked into
// towers of two and three, each side on its own half with a few pieces across the middle.
class Midgames {
  public:
    static Midgames& Get() {
        static Midgames instance;
        return instance;
    }
    std::vector<BoardView>& Views() { return views_; }

  private:
    Midgames() {
        std::string error;
        if (!LoadStandardPatterns(platform::TextResources::DefaultRoot(), patterns_, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        rules_.Assign(patterns_);
        for (uint32_t seed = 1; seed <= 8; ++seed)
            views_.push_back(Make(seed));
    }

    uint32_t Next(uint32_t& state) {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

    BoardView Make(uint32_t seed) {
        static constexpr PIECE_TYPE KINDS[] = {
            PAWN,    PAWN,      PAWN,      PAWN,          PAWN,          PAWN,
            PAWN,    PAWN,      FORTRESS,  SPY,           CAPTAIN,       CANNON,
            CANNON,  MUSKETEER, MUSKETEER, KNIGHT,        KNIGHT,        SAMURAI,
            SAMURAI, ARCHER,    ARCHER,    MAJOR_GENERAL, MAJOR_GENERAL, LIEUTENANT_GENERAL,
            GENERAL};
        BoardView view(9, 0, &rules_);
        uint32_t state = seed;
        for (int side = 0; side < 2; ++side) {
            const int kingX = side == 0 ? 0 : 8;
            Add(view, KING, side, kingX, 4);
            for (const PIECE_TYPE kind : KINDS) {
                for (;;) {
                    // Mostly on the own half, sometimes across the middle.
                    const int depth = static_cast<int>(Next(state) % 6);
                    const int x = side == 0 ? depth : 8 - depth;
                    const int y = static_cast<int>(Next(state) % 9);
                    const auto [top, tier] = view.table.GetPieceWithTier(x, y);
                    if (tier >= 2 || (top != nullptr && top->type == KING)) continue;
                    if (top != nullptr && (kind == FORTRESS || top->owner != side)) continue;
                    if (top != nullptr && Next(state) % 3 != 0) continue;  // keep most lone
                    Add(view, kind, side, x, y);
                    break;
                }
            }
        }
        view.UpdateBoardStats();
        return view;
    }

    void Add(BoardView& view, PIECE_TYPE kind, int side, int x, int y) {
        auto piece = std::make_unique<Piece>();
        piece->type = kind;
        piece->owner = side;
        view.table.AddPiece(piece.get(), x, y, view.table.GetTowerTier(x, y) + 1);
        pieces_.push_back(std::move(piece));
    }

    PatternTable patterns_;
    RulePatterns rules_;
    std::vector<std::unique_ptr<Piece>> pieces_;
    std::vector<BoardView> views_;
};

void BM_UpdateBoardStats(benchmark::State& state) {
    auto& views = Midgames::Get().Views();
    size_t i = 0;
    for (auto _ : state) {
        BoardView& view = views[i++ % views.size()];
        view.UpdateBoardStats();
        benchmark::DoNotOptimize(view.movablePieces[0].data());
    }
}
BENCHMARK(BM_UpdateBoardStats);

// The same on one board copy, as the search recomputes its one clone again and again.
void BM_UpdateBoardStatsOneCopy(benchmark::State& state) {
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
    std::vector<Candidate> candidates;
    for (size_t v = 0; v < views.size(); ++v) {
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
        const auto [piece, tier] = view.table.GetPieceWithTier(c.from.x, c.from.y);
        benchmark::DoNotOptimize(view.MovePiece(piece, c.from, tier, c.to));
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
