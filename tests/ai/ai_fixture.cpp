/*
 * Builds small positions for the computer players and keeps the live position, the piece lists and
 * the board view in step. The constructor wires the host's callbacks to this object, places the
 * pieces and ends in Refresh, as do Reserve and an applied move. Feed then passes on what the last
 * Refresh derived, so a test that edits `live` directly has to call Refresh first.
 */
#include "ai/ai_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/pattern_file.h"

namespace stackmate::test {

const PatternTable& TestPatterns() {
    // Loaded once, by the first caller, and shared by later tests. A load failure is therefore
    // reported in that first test only. EXPECT is used because ASSERT cannot return from a lambda
    // that yields a value.
    static const PatternTable table = [] {
        PatternTable t{};
        std::string error;
        const bool ok =
            LoadPatternTable(std::string(STACKMATE_TEST_DATA_DIR) + "/ai/patterns.txt", t, error);
        EXPECT_TRUE(ok) << error;
        return t;
    }();
    return table;
}

const RulePatterns& TestRules() {
    static const RulePatterns rules(TestPatterns());
    return rules;
}

// The callbacks capture `this`, so the object must stay where it was built. They read `board` only
// when called; it is null until the Refresh at the end of this constructor.
AiPosition::AiPosition(const std::vector<Placed>& placed, int player, GAME_STATE state, int tiles)
    : host(live, reserves,
           LiveAIHost::Callbacks{[this]() -> const BoardView& { return *board; },
                                 [this](Piece* piece, Vec2i to, bool) {
                                     // The request is recorded whether or not it is applied, so
                                     // tests can check the choice on an unchanged position.
                                     moves.push_back({piece, to});
                                     if (applyMoves) {
                                         Put(piece, to);
                                         Refresh();
                                     }
                                     return true;
                                 },
                                 [this] { return history; },
                                 [this](const std::string& text) { messages.push_back(text); },
                                 nullptr}) {
    live.Clear();
    live.table.tiles = tiles;
    live.player = player;
    live.game_state = state;
    live.game_type = VERSUS_AI;
    live.SetPatterns(&TestRules());
    live.pieces = &onBoard;
    for (const Placed& p : placed) {
        Piece* piece = Make(p.type, p.owner);
        live.SetCell({p.x, p.y, p.tier}, piece);
        onBoard.push_back(piece);
        // Counts pieces, not towers: two stacked pieces of one side add 2.
        live.table.piecesCount[p.owner] += 1;
        if (p.type == KING) live.kings[p.owner] = piece;
    }
    Refresh();
}

// Ids start at 1 and follow creation order across both sides. `owned` holds the pieces by pointer,
// so a Piece* stays valid while the vector grows.
Piece* AiPosition::Make(PIECE_TYPE type, int owner) {
    owned.push_back(std::make_unique<Piece>());
    Piece* piece = owned.back().get();
    piece->type = type;
    piece->owner = owner;
    piece->id = static_cast<int>(owned.size());
    return piece;
}

void AiPosition::Reserve(int owner, PIECE_TYPE type, int count) {
    for (int i = 0; i < count; ++i)
        reserves[owner].Add(Make(type, owner));
    Refresh();
}

// Places a new piece or moves one already on the board. A new piece, or one landing on its own
// side's top, goes one tier up; a board piece landing on an enemy top takes over that top's tier.
// Capturing a top at tier 1 thus ends at tier 1, with the pieces below untouched.
void AiPosition::Put(Piece* piece, Vec2i square) {
    const bool wasOnBoard = std::find(onBoard.begin(), onBoard.end(), piece) != onBoard.end();
    if (wasOnBoard) {
        // The old cell is emptied while PositionOf can still find the piece there.
        live.SetCell(live.PositionOf(piece), nullptr);
    } else {
        onBoard.push_back(piece);
        live.table.piecesCount[piece->owner] += 1;
    }
    int tier = live.GetTowerTier(square);
    Piece* top = live.GetPiece(square);
    if (top == nullptr || top->owner == piece->owner || !wasOnBoard) {
        tier += 1;
    } else {
        live.table.piecesCount[top->owner] -= 1;
        onBoard.erase(std::find(onBoard.begin(), onBoard.end(), top));
    }
    live.SetCell({square.x, square.y, tier}, piece);
    if (piece->type == KING) live.kings[piece->owner] = piece;
}

void AiPosition::Refresh() {
    const int other = (live.player + 1) % 2;
    for (auto& layer : live.attacks)
        for (auto& rank : layer)
            for (Attack& cell : rank)
                cell.Reset();
    live.CalculateAttacksMatrix(live.player);
    live.CalculateAttacksMatrix(other);
    // The view is replaced, not updated, so a reference to the earlier *board dangles after this.
    board = std::make_unique<BoardView>(live.table.tiles, live.formatType, &TestRules());
    board->UpdateBoard(live.table.table, {live.KingSquare(0), live.KingSquare(1)},
                       live.table.piecesCount, reserves, history);
}

void AiPosition::Feed(AI& ai) const {
    const int side = live.player;
    const int other = (side + 1) % 2;
    ai.SetTiles(live.table.tiles);
    ai.SetAttackedPieces(live.GetAttackedPieces(side));
    ai.SetPlayer(side);
    ai.SetMovablePieces(live.GetMovablePieces(side));
    ai.SetMovableEnemyPieces(live.GetMovablePieces(other));
    ai.SetAttackedEnemyPieces(live.GetAttackedPieces(other));
    ai.SetTrades(live.GetAttackTrades(side));
    ai.SetKingsPosition(live.KingSquare(0), live.KingSquare(1));
}

}  // namespace stackmate::test
