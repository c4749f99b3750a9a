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

// Several walks a format, so that kings move (a king's arrival changes the walks that merely
// reach its square) and rays open and close on a crowded board.
TEST(IncrementalAttacks, AttacksAndEvaluationEqualTheFullRecomputationThroughTurnsAndTakeBacks) {
    int kingMoves = 0;
    for (int walk = 0; walk < 12; ++walk) {
        const int format = walk % 3;
        MasterPosition position(format);
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(static_cast<unsigned>(11 + walk));
        MoveList list;
        int checked = 0;
        for (int step = 0; step < 400; ++step) {
            if (board.Ply() > 0 && rng() % 3 == 0) {
                board.Unmake();
            } else {
                board.GenerateMoves(list);
                if (list.size == 0) break;
                const master::Move m = list.moves[rng() % list.size];
                if (!board.Make(m)) continue;
                if (m.mover == KING && !m.IsDrop()) ++kingMoves;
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
    EXPECT_GT(kingMoves, 10);
}

// A General atop a full tower has steps that a piece on the square behind their target blocks:
// every walk that depends on such a square is walked again when a piece comes or goes there,
// through two plies of every turn and their take-backs.
TEST(IncrementalAttacks, AGeneralsBlockedStepsFollowThePiecesBehindTheirTargets) {
    MasterPosition position({{KING, 0, 0, 4, 0},
                             {KING, 1, 8, 4, 0},
                             {PAWN, 0, 3, 4, 0},
                             {PAWN, 0, 3, 4, 1},
                             {GENERAL, 0, 3, 4, 2},
                             {KNIGHT, 0, 2, 2, 0},
                             {SAMURAI, 0, 2, 6, 0},
                             {PAWN, 0, 4, 3, 0},
                             {ARCHER, 1, 6, 3, 0},
                             {MUSKETEER, 1, 6, 5, 0},
                             {PAWN, 1, 5, 4, 0},
                             {KNIGHT, 1, 6, 4, 0}},
                            {});
    SearchBoard board;
    board.Reset(position.view, 0, false, {});
    auto expectCurrent = [&](const char* when) {
        const BoardView& got = board.Attacks();
        BoardView want = got.Clone();
        want.CalculateAttacksMatrix();
        EXPECT_EQ(Difference(got, want, false), "") << when;
    };
    MoveList first, second;
    board.GenerateMoves(first);
    int compared = 0;
    for (const master::Move& m1 : first) {
        if (!board.Make(m1)) continue;
        expectCurrent("after a first turn");
        board.GenerateMoves(second);
        for (const master::Move& m2 : second) {
            if (!board.Make(m2)) continue;
            expectCurrent("after a reply");
            board.Unmake();
            ++compared;
        }
        board.Unmake();
        expectCurrent("after a first turn taken back");
    }
    EXPECT_GT(compared, 100);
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
