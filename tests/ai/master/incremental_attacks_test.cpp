// The search board's attack matrix, kept by walking again only the pieces a turn affects, is the
// board copy's own full recomputation after any sequence of turns and take-backs; so is its
// evaluation, kept tower by tower.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ai/master/evaluation.h"
#include "ai/master/master_fixture.h"
#include "ai/master/search_board.h"

namespace stackmate::test {
namespace {

using master::MoveList;
using master::SearchBoard;

// Empty when the derived state of `got` is that of `want`; else what differs first.
// `moves`: the derived moves too (and the cells' piece lists the derivation fills).
std::string Difference(const BoardView& got, const BoardView& want, bool moves) {
    const int tiles = want.table.tiles;
    for (int side = 0; side < 2; ++side) {
        for (int x = 0; x < tiles; ++x)
            for (int y = 0; y < tiles; ++y) {
                const Attack& g = got.attacks[side][x][y];
                const Attack& w = want.attacks[side][x][y];
                if (g.attacks != w.attacks || g.directions != w.directions)
                    return "attacks of side " + std::to_string(side) + " on " + std::to_string(x) +
                           "," + std::to_string(y);
                if (moves && (g.pieces != w.pieces || g.positions != w.positions))
                    return "moving pieces of side " + std::to_string(side) + " on " +
                           std::to_string(x) + "," + std::to_string(y);
            }
        if (got.chessZones[side] != want.chessZones[side]) return "check lines";
        if (got.GeneralBugs[side] != want.GeneralBugs[side]) return "General records";
        if (moves && got.movablePieces[side] != want.movablePieces[side]) return "movable pieces";
    }
    if (got.piecesAttacks.Keys() != want.piecesAttacks.Keys()) return "reach keys";
    for (const Vec2i k : want.piecesAttacks.Keys()) {
        if (got.piecesAttacks.At(k) != want.piecesAttacks.At(k)) return "reach lists";
        if (got.GetPieceMoves(k) != want.GetPieceMoves(k)) return "stored moves";
    }
    return "";
}

TEST(IncrementalAttacks, AttacksAndEvaluationEqualTheFullRecomputationThroughTurnsAndTakeBacks) {
    for (int format = 0; format < 3; ++format) {
        MasterPosition position(format);
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(static_cast<unsigned>(11 + format));
        MoveList list;
        int checked = 0;
        for (int step = 0; step < 400; ++step) {
            if (board.Ply() > 0 && rng() % 3 == 0) {
                board.Unmake();
            } else {
                board.GenerateMoves(list);
                if (list.size == 0) break;
                if (!board.Make(list.moves[rng() % list.size])) continue;
            }
            // Either derivation is compared: the attacks alone now and then, else everything.
            const BoardView& got = step % 5 == 0 ? board.Attacks() : board.View();
            BoardView want = got.Clone();
            if (step % 5 == 0)
                want.CalculateAttacksMatrix();
            else
                want.UpdateBoardStats();
            const std::string difference = Difference(got, want, step % 5 != 0);
            ASSERT_EQ(difference, "") << "format " << format << " step " << step;
            // The evaluation kept by turns is the one read from scratch.
            ASSERT_EQ(board.Evaluate(master::MASTER_WEIGHTS),
                      master::Evaluate(want, board.Side(), master::MASTER_WEIGHTS))
                << "format " << format << " step " << step;
            ++checked;
        }
        EXPECT_GT(checked, 200) << "format " << format;
        EXPECT_FALSE(board.Placement()) << "the walk should reach the free moves";
    }
}

// The turns of the side to move, derived from the tops the search board keeps current square by
// square (all of them, and the captures alone), are those of a board copy derived from scratch.
TEST(IncrementalAttacks, SideToMoveTurnsEqualThoseOfAFreshDerivation) {
    for (int format = 0; format < 3; ++format) {
        MasterPosition position(format);
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(static_cast<unsigned>(23 + format));
        MoveList all, captures, wantAll, wantCaptures;
        int capturesSeen = 0;
        for (int step = 0; step < 300; ++step) {
            // Captures first: the full list must not be served from a captures-only derivation.
            board.GenerateMoves(captures, true);
            board.GenerateMoves(all);
            BoardView want = board.Attacks().Clone();
            want.UpdateBoardStats();
            SearchBoard fresh;
            fresh.Reset(want, board.Side(), board.Placement(), {});
            fresh.GenerateMoves(wantAll);
            fresh.GenerateMoves(wantCaptures, true);
            auto same = [](const MoveList& a, const MoveList& b) {
                if (a.size != b.size) return false;
                for (int i = 0; i < a.size; ++i)
                    if (!(a.moves[i] == b.moves[i])) return false;
                return true;
            };
            ASSERT_TRUE(same(all, wantAll)) << "format " << format << " step " << step;
            ASSERT_TRUE(same(captures, wantCaptures)) << "format " << format << " step " << step;
            capturesSeen += captures.size;
            if (all.size == 0) break;
            if (board.Ply() > 0 && rng() % 3 == 0)
                board.Unmake();
            else
                board.Make(all.moves[rng() % all.size]);
        }
        EXPECT_GT(capturesSeen, 0) << "format " << format;
    }
}

}  // namespace
}  // namespace stackmate::test
