#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ai/master/master_fixture.h"
#include "ai/master/search.h"
#include "ai/master/search_text.h"
#include "ai/master/zobrist.h"

namespace stackmate::test {
namespace {

using master::Move;
using master::MoveList;
using master::SearchBoard;

master::SearchResult SearchToDepth(SearchBoard& board, MasterPosition& position, int depth,
                                   bool table = true, bool selective = true, int threads = 1) {
    master::Search search;
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxDepth = depth;
    limits.useTranspositionTable = table;
    limits.selective = selective;
    limits.threads = threads;
    const MoveList root = position.LiveTurns(board);
    return search.Run(board, limits, &root);
}

struct MateCase {
    const char* name;
    std::vector<MasterPosition::At> pieces;
    std::vector<MasterPosition::Kept> reserve;
};

// Every case once with one search thread and once with four sharing the table.
std::vector<std::pair<MateCase, int>> WithThreads(const std::vector<MateCase>& cases) {
    std::vector<std::pair<MateCase, int>> runs;
    for (const int threads : {1, 4})
        for (const MateCase& c : cases)
            runs.emplace_back(c, threads);
    return runs;
}

// Black's king in its corner, boxed in by its own generals, none of which covers the squares a
// checking piece needs.
TEST(MasterSearch, FindsMateInOneByDropOrStack) {
    const std::vector<MateCase> cases = {
        {"a knight dropped to leap at the boxed king",
         {{KING, 0, 0, 4, 0},
          {KING, 1, 8, 0, 0},
          {MAJOR_GENERAL, 1, 7, 0, 0},
          {LIEUTENANT_GENERAL, 1, 7, 1, 0},
          {MAJOR_GENERAL, 1, 8, 1, 0}},
         {{0, KNIGHT, 1}}},
        {"a cannon along the back rank, with a captain in reserve to stack on it",
         {{KING, 0, 0, 4, 0},
          {CANNON, 0, 8, 4, 0},
          {KING, 1, 8, 0, 0},
          {MAJOR_GENERAL, 1, 7, 0, 0},
          {MAJOR_GENERAL, 1, 7, 1, 0}},
         {{0, CAPTAIN, 1}}},
    };
    for (const auto& [c, threads] : WithThreads(cases)) {
        SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
        MasterPosition position(c.pieces, c.reserve);
        SearchBoard board;
        board.Reset(position.view, 0, false, {});
        const master::SearchResult result = SearchToDepth(board, position, 3, true, true, threads);
        ASSERT_TRUE(result.found);
        int turns = 0;
        ASSERT_TRUE(master::MateDistance(result.info.score, turns)) << result.info.score;
        EXPECT_EQ(turns, 1);
        // By the game's own rules black is in check and has no turn left.
        ASSERT_TRUE(board.Make(result.best)) << master::FormatTurn(result.best);
        EXPECT_EQ(position.LiveTurns(board).size, 0) << master::FormatTurn(result.best);
        EXPECT_GT(position.LiveKingAttacks(board, 1), 0);
    }
}

// Whether the side to move of `board` is mated by the game's rules: in check without a turn.
bool Mated(SearchBoard& board, MasterPosition& position) {
    return position.LiveTurns(board).size == 0 && position.LiveKingAttacks(board, board.Side()) > 0;
}

// White mates in two: the search finds it at a fixed depth, and by the game's own rules every
// black reply to its first turn leaves white a mating turn.
TEST(MasterSearch, FindsMateInTwoWithADropOntoATower) {
    const std::vector<MateCase> cases = {
        {"a knight dropped onto the musketeer: whatever black replies, a mating turn follows",
         {{KING, 0, 0, 4, 0},
          {MUSKETEER, 0, 6, 1, 0},
          {KNIGHT, 0, 4, 2, 0},
          {LIEUTENANT_GENERAL, 0, 4, 3, 0},
          {KING, 1, 8, 0, 0},
          {MAJOR_GENERAL, 1, 7, 0, 0},
          {LIEUTENANT_GENERAL, 1, 7, 1, 0},
          {MAJOR_GENERAL, 1, 8, 1, 0},
          {LIEUTENANT_GENERAL, 1, 7, 2, 0}},
         {{0, CANNON, 1}, {0, KNIGHT, 1}}},
    };
    for (const auto& [c, threads] : WithThreads(cases)) {
        SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
        MasterPosition position(c.pieces, c.reserve);
        SearchBoard board;
        board.Reset(position.view, 0, false, {});
        const master::SearchResult result = SearchToDepth(board, position, 3, true, true, threads);
        ASSERT_TRUE(result.found);
        int turns = 0;
        ASSERT_TRUE(master::MateDistance(result.info.score, turns)) << result.info.score;
        EXPECT_EQ(turns, 2);
        EXPECT_EQ(position.LiveTurns(board).Contains(result.best), true);

        ASSERT_TRUE(board.Make(result.best)) << master::FormatTurn(result.best);
        const MoveList replies = position.LiveTurns(board);
        ASSERT_GT(replies.size, 0) << "not a mate in one";
        for (const Move& reply : replies) {
            ASSERT_TRUE(board.Make(reply)) << master::FormatTurn(reply);
            bool mates = false;
            for (const Move& last : position.LiveTurns(board)) {
                ASSERT_TRUE(board.Make(last));
                mates = Mated(board, position);
                board.Unmake();
                if (mates) break;
            }
            EXPECT_TRUE(mates) << "no mate after " << master::FormatTurn(reply);
            board.Unmake();
        }
    }
}

// Every turn after which the moved piece attacks the enemy king is a candidate check, on
// crowded boards of every format (placement, stacks and captains included).
TEST(MasterSearch, EveryDirectCheckIsACandidateCheck) {
    for (int format = 0; format < 3; ++format) {
        MasterPosition position(format);
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(static_cast<unsigned>(31 + format));
        MoveList list;
        int checks = 0;
        int candidates = 0;
        int turns = 0;
        for (int step = 0; step < 160; ++step) {
            board.GenerateMoves(list);
            if (list.size == 0) break;
            const int mover = board.Side();
            for (const Move& m : list) {
                const bool candidate = board.MayGiveCheck(m);
                if (!board.Make(m)) continue;
                ++turns;
                candidates += candidate ? 1 : 0;
                const Vec2i king = board.KingSquare(OtherPlayer(mover));
                const auto& reach = board.Attacks().piecesAttacks.At({m.toX, m.toY});
                if (std::find(reach.begin(), reach.end(), king) != reach.end()) {
                    ++checks;
                    EXPECT_TRUE(candidate) << "format " << format << " " << master::FormatTurn(m);
                }
                board.Unmake();
            }
            board.Make(list.moves[rng() % list.size]);
        }
        EXPECT_GT(checks, 20) << "format " << format;
        // The candidates are few, so that raising them in the order means something.
        EXPECT_LT(candidates, turns / 20) << "format " << format;
    }
}

// The game's recent turns (newest at the back) reach the search: the king shuffle whose eighth
// turn repeats the four before is a draw, and the search avoids it when it has anything better.
TEST(MasterSearch, RepetitionIsSeenThroughTheGamesRecentTurns) {
    MasterPosition position({{KING, 0, 0, 4, 0}, {KING, 1, 8, 3, 0}, {PAWN, 1, 7, 6, 0}},
                            {{0, PAWN, 3}, {1, PAWN, 3}});
    Piece* white = position.view.table.GetPiece(0, 4);
    Piece* black = position.view.table.GetPiece(8, 3);
    Piece* pawn = position.view.table.GetPiece(7, 6);
    auto turn = [](Piece* p, Vec3i from, Vec3i to) {
        return PlayerTurns(MOVE, p, from, to, nullptr, nullptr);
    };
    // The oldest turn, a drop, would break the shuffle if the order were read backwards.
    const std::vector<PlayerTurns> recent = {
        PlayerTurns(NEW_PIECE, pawn, {7, 6, 0}, {}, nullptr, nullptr),
        turn(white, {0, 4, 0}, {0, 3, 0}),
        turn(black, {8, 4, 0}, {8, 3, 0}),
        turn(white, {0, 3, 0}, {0, 4, 0}),
        turn(black, {8, 3, 0}, {8, 4, 0}),
        turn(white, {0, 4, 0}, {0, 3, 0}),
        turn(black, {8, 4, 0}, {8, 3, 0}),
        turn(white, {0, 3, 0}, {0, 4, 0})};
    SearchBoard board;
    board.Reset(position.view, 1, false, recent);
    Move back, other;
    MoveList list;
    board.GenerateMoves(list);
    for (const Move& m : list) {
        if (m.IsDrop()) continue;
        if (m.fromX == 8 && m.fromY == 3 && m.toX == 8 && m.toY == 4) back = m;
        if (m.fromX == 8 && m.fromY == 3 && m.toX == 8 && m.toY == 2) other = m;
    }
    ASSERT_FALSE(back.IsNone());
    ASSERT_FALSE(other.IsNone());
    ASSERT_TRUE(board.Make(back));
    EXPECT_TRUE(board.IsRepetition());
    board.Unmake();
    ASSERT_TRUE(board.Make(other));
    EXPECT_FALSE(board.IsRepetition());
    board.Unmake();

    const master::SearchResult result = SearchToDepth(board, position, 2);
    ASSERT_TRUE(result.found);
    EXPECT_NE(master::FormatTurn(result.best), master::FormatTurn(back));
}

// A turn that brings back the position of four turns before is seen across the game's recent
// turns: the last four turns plain moves, the last two taking back the two before them.
TEST(MasterSearch, APositionBroughtBackIsSeenAcrossTheGamesRecentTurns) {
    MasterPosition position({{KING, 0, 0, 4, 0}, {KING, 1, 8, 3, 0}, {PAWN, 1, 7, 6, 0}},
                            {{0, PAWN, 3}, {1, PAWN, 3}});
    Piece* white = position.view.table.GetPiece(0, 4);
    Piece* black = position.view.table.GetPiece(8, 3);
    Piece* pawn = position.view.table.GetPiece(7, 6);
    const PlayerTurns drop(NEW_PIECE, pawn, {7, 6, 0}, {}, nullptr, nullptr);
    auto turn = [](Piece* p, Vec3i from, Vec3i to) {
        return PlayerTurns(MOVE, p, from, to, nullptr, nullptr);
    };
    const PlayerTurns whiteOut = turn(white, {0, 4, 0}, {0, 3, 0});
    const PlayerTurns blackOut = turn(black, {8, 4, 0}, {8, 3, 0});
    const PlayerTurns whiteBack = turn(white, {0, 3, 0}, {0, 4, 0});
    struct Case {
        const char* name;
        std::vector<PlayerTurns> recent;
        int toY;  // black's king from (8, 3) to (8, toY)
        bool repeats;
    };
    const std::vector<Case> cases = {
        {"both take back", {whiteOut, blackOut, whiteBack}, 4, true},
        {"black goes elsewhere", {whiteOut, blackOut, whiteBack}, 2, false},
        {"a drop among the four", {drop, blackOut, whiteBack}, 4, false},
        {"too few turns", {blackOut, whiteBack}, 4, false},
    };
    for (const Case& c : cases) {
        SearchBoard board;
        board.Reset(position.view, 1, false, c.recent);
        MoveList list;
        board.GenerateMoves(list);
        Move king;
        for (const Move& m : list)
            if (!m.IsDrop() && m.fromX == 8 && m.fromY == 3 && m.toX == 8 && m.toY == c.toY)
                king = m;
        ASSERT_FALSE(king.IsNone()) << c.name;
        ASSERT_TRUE(board.Make(king)) << c.name;
        EXPECT_EQ(board.RepeatsPosition(), c.repeats) << c.name;
        EXPECT_FALSE(board.IsRepetition()) << c.name;  // the game's own rule needs eight turns
    }
}

// Ahead, the side the search plays for does not take back its last move when the opponent has
// just taken back its own: that brings back the position of four turns before, worth no more
// than the draw to it, while any other turn keeps its lead. Without the game's recent turns the
// same turn is its best.
TEST(MasterSearch, AheadItLeavesAShuffleFourTurnsBeforeTheRuleWould) {
    MasterPosition position({{KING, 0, 0, 4, 0},
                             {PAWN, 0, 2, 1, 0},
                             {KING, 1, 8, 3, 0},
                             {GENERAL, 1, 7, 4, 0},
                             {PAWN, 1, 6, 5, 0},
                             {PAWN, 1, 6, 2, 0}},
                            {});
    SearchBoard fresh;
    fresh.Reset(position.view, 1, false, {});
    const master::SearchResult best = SearchToDepth(fresh, position, 3);
    ASSERT_TRUE(best.found);
    // The best turn of this position, a plain move, is made to take back the one before it.
    const master::Move m = best.best;
    ASSERT_FALSE(m.IsDrop() || m.IsCapture()) << master::FormatTurn(m);
    ASSERT_GT(best.info.score, 0);

    Piece* white = position.view.table.GetPiece(0, 4);
    Piece* mover = position.view.table.GetPiece(m.fromX, m.fromY);
    const std::vector<PlayerTurns> recent = {
        PlayerTurns(MOVE, white, {0, 4, 0}, {0, 3, 0}, nullptr, nullptr),
        PlayerTurns(MOVE, mover, {m.toX, m.toY, m.landingTier}, {m.fromX, m.fromY, m.fromTier},
                    nullptr, nullptr),
        PlayerTurns(MOVE, white, {0, 3, 0}, {0, 4, 0}, nullptr, nullptr)};
    SearchBoard board;
    board.Reset(position.view, 1, false, recent);
    const master::SearchResult result = SearchToDepth(board, position, 3);
    ASSERT_TRUE(result.found);
    EXPECT_NE(master::FormatTurn(result.best), master::FormatTurn(m));
    EXPECT_GT(result.info.score, 0) << "another turn keeps the lead";
}

// A mate stays a mate when its turn brings back the position of four turns before: the knight
// that left 6,1 comes back to it and mates the boxed king.
TEST(MasterSearch, AMateThatBringsBackAPositionIsStillAMate) {
    MasterPosition position({{KING, 0, 0, 4, 0},
                             {KNIGHT, 0, 4, 2, 0},
                             {KING, 1, 8, 0, 0},
                             {MAJOR_GENERAL, 1, 7, 0, 0},
                             {LIEUTENANT_GENERAL, 1, 7, 1, 0},
                             {MAJOR_GENERAL, 1, 8, 1, 0}},
                            {});
    Piece* knight = position.view.table.GetPiece(4, 2);
    Piece* general = position.view.table.GetPiece(8, 1);
    const std::vector<PlayerTurns> recent = {
        PlayerTurns(MOVE, general, {8, 1, 0}, {8, 2, 0}, nullptr, nullptr),
        PlayerTurns(MOVE, knight, {6, 1, 0}, {4, 2, 0}, nullptr, nullptr),
        PlayerTurns(MOVE, general, {8, 2, 0}, {8, 1, 0}, nullptr, nullptr)};
    SearchBoard board;
    board.Reset(position.view, 0, false, recent);
    const master::SearchResult result = SearchToDepth(board, position, 2);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(master::FormatTurn(result.best), "move:4,2,0-6,1,0");
    int turns = 0;
    ASSERT_TRUE(master::MateDistance(result.info.score, turns)) << result.info.score;
    EXPECT_EQ(turns, 1);
}

TEST(MasterSearch, IncrementalHashEqualsHashFromScratchThroughMovesAndUndo) {
    const master::Zobrist& keys = master::Zobrist::Keys();
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(format);
        MasterPosition position(format);
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(static_cast<unsigned>(17 + format));
        MoveList list;
        int made = 0, undone = 0;
        bool leftPlacement = false;
        for (int step = 0; step < 260; ++step) {
            if (board.Ply() > 0 && rng() % 4 == 0) {
                board.Unmake();
                ++undone;
            } else {
                board.GenerateMoves(list);
                if (list.size == 0) break;
                if (!board.Make(list.moves[rng() % list.size])) continue;
                ++made;
            }
            leftPlacement = leftPlacement || !board.Placement();
            ASSERT_EQ(board.Hash(), keys.FromScratch(board.View(), board.Side(), board.Placement()))
                << "after step " << step;
        }
        EXPECT_GT(undone, 20);
        EXPECT_TRUE(leftPlacement) << "the walk should reach the free moves (" << made << ")";
        while (board.Ply() > 0)
            board.Unmake();
        EXPECT_EQ(board.Hash(), keys.FromScratch(position.view, 1, true));
    }
}

// A node budget ends the search by its first check past the budget (one every 1024 nodes), and
// it does not depend on the clock: two fresh searches of one position agree node for node.
TEST(MasterSearch, ANodeBudgetStopsTheSearchAndRepeatsIt) {
    MasterPosition position(0);
    SearchBoard board;
    board.Reset(position.view, 0, true, {});
    std::mt19937 rng(11);
    ASSERT_TRUE(PlayRandom(board, rng, 60));
    const MoveList root = position.LiveTurns(board);
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxNodes = 20000;
    master::SearchResult runs[2];
    for (master::SearchResult& run : runs) {
        master::Search search;
        run = search.Run(board, limits, &root);
        ASSERT_TRUE(run.found);
        EXPECT_LT(run.info.nodes, limits.maxNodes + 1024);
    }
    EXPECT_GE(runs[0].info.depth, 2);
    EXPECT_EQ(runs[0].info.nodes, runs[1].info.nodes);
    EXPECT_EQ(master::FormatTurn(runs[0].best), master::FormatTurn(runs[1].best));
}

TEST(MasterSearch, TranspositionTableKeepsTheBestMoveOfAFixedDepth) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        MasterPosition position(static_cast<int>(seed % 3));
        SearchBoard board;
        board.Reset(position.view, 1, true, {});
        std::mt19937 rng(seed);
        // Through the placement phase and a few free moves.
        if (!PlayRandom(board, rng, 70)) continue;
        if (board.Placement()) continue;
        SearchBoard copy;
        copy.Reset(board.View(), board.Side(), false, {});
        SearchBoard plain;
        plain.Reset(board.View(), board.Side(), false, {});
        // Plain alpha-beta, so that only the table can make the two differ.
        const master::SearchResult with = SearchToDepth(copy, position, 3, true, false);
        const master::SearchResult without = SearchToDepth(plain, position, 3, false, false);
        ASSERT_EQ(with.found, without.found);
        EXPECT_EQ(master::FormatTurn(with.best), master::FormatTurn(without.best))
            << "seed " << seed;
        EXPECT_EQ(with.info.score, without.info.score) << "seed " << seed;
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

}  // namespace
}  // namespace stackmate::test
