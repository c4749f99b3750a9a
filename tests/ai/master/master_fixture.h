#pragma once

#include <memory>
#include <random>
#include <vector>

#include "ai/master/search_board.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/piece_set.h"
#include "rules/piece_type.h"

namespace stackmate::test {

// A position of the game's own rules (the standard or revised table and the piece set) for the
// Master search: a board copy with reserves, and the live form of the same position.
class MasterPosition {
  public:
    struct At {
        PIECE_TYPE type;
        int owner, x, y, tier;
    };
    struct Kept {
        int owner;
        PIECE_TYPE type;
        int count;
    };

    MasterPosition(const std::vector<At>& pieces, const std::vector<Kept>& reserve, int format = 0);
    // An empty board at the start of the placement phase with the whole piece set in reserve.
    explicit MasterPosition(int format);

    // The game's legal turns of the side to move of `board` (whose position must be this one's).
    master::MoveList LiveTurns(master::SearchBoard& board);
    // The live attacks on `side`'s king in the position of `board`.
    int LiveKingAttacks(master::SearchBoard& board, int side);

    RulePatterns patterns;  // before the view, which is made with it
    BoardView view;
    PieceSet set{};

  private:
    Piece* Make(PIECE_TYPE type, int owner);
    std::vector<std::unique_ptr<Piece>> owned_;
    std::vector<Piece*> onBoard_;
    LivePosition live_;
};

// Plays `plies` random turns of the board copy's own (placement included); false when a side
// had no turn before that.
bool PlayRandom(master::SearchBoard& board, std::mt19937& rng, int plies);

}  // namespace stackmate::test
