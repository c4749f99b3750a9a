/*
 * Builds board positions for tests and compares the search board with the live rules. Both
 * constructors load the rules first, then place pieces or fill reserves, and derive the board's
 * statistics last. The live helpers rebuild one shared live position from the search board on each
 * call.
 */
#include "ai/master/master_fixture.h"

#include <gtest/gtest.h>

#include "ai/master/root_moves.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"

namespace stackmate::test {

namespace {
void LoadRules(int format, RulePatterns& patterns, PieceSet& set) {
    std::string error;
    const auto root = platform::TextResources::DefaultRoot();
    PatternTable table{};
    EXPECT_TRUE(LoadPatternsForFormat(root, format, table, error)) << error;
    EXPECT_TRUE(LoadPieceSetFile(root, set, error)) << error;
    patterns.Assign(table);
}
}  // namespace

MasterPosition::MasterPosition(const std::vector<At>& pieces, const std::vector<Kept>& reserve,
                               int format)
    : view(FormatTiles(format), format, &patterns) {
    // The view was given a pointer to patterns, which must be filled before UpdateBoardStats
    // derives anything from them.
    LoadRules(format, patterns, set);
    for (const At& a : pieces)
        view.table.AddPiece(Make(a.type, a.owner), a.x, a.y, a.tier);
    for (const Kept& k : reserve)
        for (int i = 0; i < k.count; ++i)
            view.spawnablePieces[k.owner].Add(Make(k.type, k.owner));
    view.UpdateBoardStats();
}

// Starts with an empty board: set[kind] holds how many pieces of that kind go into each side's
// reserve.
MasterPosition::MasterPosition(int format) : view(FormatTiles(format), format, &patterns) {
    LoadRules(format, patterns, set);
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < RESERVE_KINDS; ++kind)
            for (int i = 0; i < set[kind]; ++i)
                view.spawnablePieces[side].Add(Make(static_cast<PIECE_TYPE>(kind), side));
    view.UpdateBoardStats();
}

Piece* MasterPosition::Make(PIECE_TYPE type, int owner) {
    owned_.push_back(std::make_unique<Piece>());
    Piece* p = owned_.back().get();
    p->type = type;
    p->owner = owner;
    // Counted after the push, so ids start at 1 and are unique within the position.
    p->id = static_cast<int>(owned_.size());
    return p;
}

// The live position must be set up first, because RulesOf reads it for the side to move.
master::MoveList MasterPosition::LiveTurns(master::SearchBoard& board) {
    master::SetUpLivePosition(board.View(), board.Side(), board.Placement(), onBoard_, live_);
    master::MoveList turns;
    master::RootMoves(board, master::RulesOf(live_, board.Side()), turns);
    return turns;
}

int MasterPosition::LiveKingAttacks(master::SearchBoard& board, int side) {
    master::SetUpLivePosition(board.View(), board.Side(), board.Placement(), onBoard_, live_);
    return live_.KingAttacks(side);
}

// Plays up to `plies` random turns, repeatable for the same generator state and position. On
// false, the turns already made stay on the board.
bool PlayRandom(master::SearchBoard& board, std::mt19937& rng, int plies) {
    master::MoveList list;
    for (int i = 0; i < plies; ++i) {
        board.GenerateMoves(list);
        if (list.size == 0) return false;
        bool made = false;
        // Make may refuse a listed move, so up to eight draws are tried per ply; the same move can
        // be drawn twice.
        for (int tries = 0; tries < 8 && !made; ++tries)
            made = board.Make(list.moves[rng() % list.size]);
        if (!made) return false;
    }
    return true;
}

}  // namespace stackmate::test
