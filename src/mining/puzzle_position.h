#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/master/move.h"
#include "ai/master/search_board.h"
#include "game/position_file.h"
#include "mining/mining_rules.h"
#include "rules/board_view.h"

namespace stackmate::mining {

// A position of the puzzle format on a board copy of its format's rules, with the pieces it
// owns; the search board of the miner is reset from it.
class PuzzlePosition {
  public:
    PuzzlePosition() = default;
    PuzzlePosition(const PuzzlePosition&) = delete;
    PuzzlePosition& operator=(const PuzzlePosition&) = delete;

    // Sets the position up; false with `error` naming the fault (as the puzzle reader names it).
    bool Build(const PositionFile& position, const MiningRules& rules, std::string& error);
    const BoardView& View() const { return view_; }
    const PositionFile& File() const { return file_; }
    // A search board of the position, its side to move the file's, in the free moves.
    void ResetSearchBoard(master::SearchBoard& board) const;

  private:
    PositionFile file_;
    BoardView view_;
    std::vector<std::unique_ptr<Piece>> owned_;
};

// The game's own legal turns for the side to move of `board` (the live rules asked at the
// board's position), in the board copy's order.
void LegalTurns(master::SearchBoard& board, master::MoveList& out);

// Whether the two forms of the rules agree on the side to move's turns here: the board copy
// that the search and the exact mate search play on, and the live rules the game plays by
// (rule_form.h lists where they differ). A puzzle is only kept where they agree at every
// position of its lines, so that what the miner proved is what the game plays.
bool RuleFormsAgree(master::SearchBoard& board);

// A turn that the game would end with a promotion (a pawn reaching its promotion rows on the
// 8 by 8 board), which the board copy never makes.
bool PromotesInGame(master::SearchBoard& board, const master::Move& move);

}  // namespace stackmate::mining
