#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/live_ai_host.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/unassigned_pieces.h"
#include "support/headless_test.h"

namespace stackmate::test {

// One piece of a test position.
struct Placed {
    PIECE_TYPE type;
    int owner;
    int x, y, tier;
};

// A small game position for the computer players: the live position, both reserves, the board
// view kept in step, and a host that applies moves to all three and records what it is asked.
class AiPosition {
  public:
    AiPosition(const std::vector<Placed>& placed, int player, GAME_STATE state = FREE_MOVES,
               int tiles = 9);

    // Adds pieces of a kind to a side's reserve.
    void Reserve(int owner, PIECE_TYPE type, int count);
    // Recomputes the live matrices (the side to move last, as the game does) and the board view.
    void Refresh();
    // Gives a computer player what the game gives it before a decision.
    void Feed(AI& ai) const;

    Piece* At(int x, int y) const { return live.GetPiece(Vec2i{x, y}); }

    struct Move {
        Piece* piece;
        Vec2i to;
    };
    std::vector<Move> moves;
    std::vector<std::string> messages;
    std::vector<PlayerTurns> history;  // newest at the back

    std::vector<std::unique_ptr<Piece>> owned;
    std::vector<Piece*> onBoard;
    LivePosition live;
    std::array<UnassignedPieces, 2> reserves;
    std::unique_ptr<BoardView> board;
    LiveAIHost host;
    // When set, MovePiece applies the move to the position (placement tests).
    bool applyMoves = false;

  private:
    Piece* Make(PIECE_TYPE type, int owner);
    void Put(Piece* piece, Vec2i square);
};

// The pattern table of these tests.
const PatternTable& TestPatterns();
const RulePatterns& TestRules();

class AiTest : public HeadlessTest {};

}  // namespace stackmate::test
