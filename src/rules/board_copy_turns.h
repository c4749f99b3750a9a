#pragma once

#include <set>
#include <string>

#include "rules/board_view.h"
#include "rules/refusal.h"

namespace stackmate {

// The legal turns of `side` on a board copy whose moves are derived (UpdateBoardStats): the
// sorted, distinct "move FX FY FT TX TY TT" and "drop KIND X Y T" lines; with `place`, the
// placements of the placement phase instead (no piece moves then).
std::set<std::string> BoardCopyTurnLines(const BoardView& view, int side, bool place);

// The line of one turn as those lists write it (its tiers read from the table); empty when the
// move's square holds no piece.
std::string TurnLine(const Position& position, const TurnQuery& turn);

// How the board copy's rules judge one turn of `side` (the side to move): legal exactly when
// `lines` (BoardCopyTurnLines of the same side and phase) holds it, with what the rules say of
// it (reason NONE for a legal turn). A side without any turn outside the placement has finished
// its game: every turn is refused as the game being over.
TurnJudgement JudgeOnBoardCopy(const BoardView& view, int side, bool place,
                               const std::set<std::string>& lines, const TurnQuery& turn);

}  // namespace stackmate
