// The live form of the rules on midgame positions: the whole listing of legal turns by a game
// controller set up for it (BM_LiveLegalTurns, as `stackmate-cli legal --form live` does), and
// the rules alone on a controller set up once (BM_LiveHandOverAndTurns: the hand-over's two
// attack matrices, then every movable piece's moves and every reserve kind's drops).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/live_legal.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

// Midgame positions like the board-copy benchmark's: 26 pieces a side, about a third of them
// stacked, each side on its own half with a few across the middle; a few pieces in reserve.
std::vector<LiveLegalPosition> MakeMidgames() {
    PatternTable patterns{};
    std::string error;
    if (!LoadStandardPatterns(platform::TextResources::DefaultRoot(), patterns, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    static constexpr PIECE_TYPE KINDS[] = {
        PAWN,    PAWN,      PAWN,      PAWN,          PAWN,          PAWN,
        PAWN,    PAWN,      FORTRESS,  SPY,           CAPTAIN,       CANNON,
        CANNON,  MUSKETEER, MUSKETEER, KNIGHT,        KNIGHT,        SAMURAI,
        SAMURAI, ARCHER,    ARCHER,    MAJOR_GENERAL, MAJOR_GENERAL, LIEUTENANT_GENERAL,
        GENERAL};
    std::vector<LiveLegalPosition> result;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        LiveLegalPosition position;
        position.patterns = patterns;
        position.side = static_cast<int>(seed % 2);
        int towers[9][9] = {};
        int owners[9][9] = {};
        int tops[9][9] = {};
        uint32_t state = seed;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        auto add = [&](PIECE_TYPE kind, int side, int x, int y) {
            position.pieces.push_back({kind, side, x, y, towers[x][y]});
            towers[x][y] += 1;
            owners[x][y] = side;
            tops[x][y] = kind;
        };
        for (int side = 0; side < 2; ++side) {
            add(KING, side, side == 0 ? 0 : 8, 4);
            for (const PIECE_TYPE kind : KINDS) {
                for (;;) {
                    const int depth = static_cast<int>(next() % 6);
                    const int x = side == 0 ? depth : 8 - depth;
                    const int y = static_cast<int>(next() % 9);
                    const int height = towers[x][y];
                    if (height >= 3 || (height > 0 && tops[x][y] == KING)) continue;
                    if (height > 0 && (kind == FORTRESS || owners[x][y] != side)) continue;
                    if (height > 0 && next() % 3 != 0) continue;
                    add(kind, side, x, y);
                    break;
                }
            }
            position.reserve[side][PAWN] = 1;
            position.reserve[side][KNIGHT] = 1;
        }
        result.push_back(position);
    }
    return result;
}

const std::vector<LiveLegalPosition>& Midgames() {
    static const std::vector<LiveLegalPosition> positions = MakeMidgames();
    return positions;
}

void BM_LiveLegalTurns(benchmark::State& state) {
    const std::vector<LiveLegalPosition>& positions = Midgames();
    size_t i = 0, lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> turns =
            LiveLegalTurnLines(positions[i++ % positions.size()]);
        lines += turns.size();
        benchmark::DoNotOptimize(turns.data());
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LiveLegalTurns);

void BM_LiveHandOverAndTurns(benchmark::State& state) {
    const LiveLegalPosition& position = Midgames()[static_cast<size_t>(state.range(0))];
    GameManager game;
    game.SetUpPosition(position);
    const int side = position.side;
    size_t turns = 0;
    for (auto _ : state) {
        game.CalculateAttacksMatrix(side);
        game.CalculateAttacksMatrix(OtherPlayer(side));
        for (Piece* piece : game.GetMovablePieces(side))
            turns += game.Live().CalculateMoves(piece).size();
        if (game.CanSpawn(side))
            for (const Piece* piece : game.GetSpawnablePieces(side))
                turns += game.Live().CalculateSpawnPositions(piece).size();
    }
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LiveHandOverAndTurns)->DenseRange(0, 7);

}  // namespace
}  // namespace stackmate
