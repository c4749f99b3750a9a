#pragma once

#include "rules/board_view.h"

namespace stackmate::fuzz {

// Runs the board copy's rules over `view` with `table` in force: every reach and legal move of
// both sides is derived, and every move must end on the board.
void CheckRulesOver(BoardView& view, const PatternTable& table);

}  // namespace stackmate::fuzz
