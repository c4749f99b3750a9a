#pragma once

#include "rules/board_view.h"
#include "rules/compiled_patterns.h"

namespace stackmate::fuzz {

// Runs the board copy's rules over `view` with `rules` in force: every reach and legal move of
// both sides is derived, and every move must end on the board.
void CheckRulesOver(BoardView& view, const RulePatterns& rules);

}  // namespace stackmate::fuzz
