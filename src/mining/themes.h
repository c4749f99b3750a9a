#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ai/master/move.h"
#include "ai/master/search_board.h"
#include "mining/mined_puzzle.h"

namespace stackmate::mining {

// The themes a puzzle is tagged with, read from its main line.
inline constexpr std::string_view THEME_MATE_IN = "mate-in-";  // followed by the length
inline constexpr std::string_view THEME_TACTIC = "winning-tactic";
inline constexpr std::string_view THEME_DROP_MATE = "drop-mate";
inline constexpr std::string_view THEME_TOWER_CAPTURE = "tower-capture";
inline constexpr std::string_view THEME_STACKING = "stacking";
inline constexpr std::string_view THEME_DISCOVERED = "discovered-attack";
inline constexpr std::string_view THEME_QUIET = "quiet-move";
inline constexpr std::string_view THEME_SACRIFICE = "sacrifice";

// Plays the line on `board` (reset to the puzzle's position, the solver to move) and takes it
// back, reading from the solver's turns:
// - mate-in-N or winning-tactic, the kind and length;
// - drop-mate: the mating turn is a drop;
// - tower-capture: a turn takes the top piece of a tower (it lands above the ground);
// - stacking: a turn that takes nothing lands on a tower (a move or a drop);
// - discovered-attack: a turn gives check although the moved piece's own pattern cannot reach
//   the king from where it lands (another piece's line was opened);
// - quiet-move: the first turn of a longer line neither takes nor checks;
// - sacrifice: the defender's reply takes the piece the solver's turn before had moved.
std::vector<std::string> ReadThemes(master::SearchBoard& board, MinedPuzzle::Kind kind,
                                    const std::vector<master::Move>& line);

// The tip shown at the start (a message number of the script tips that fits the puzzle), or
// -1 for none.
int GoalTip(const MinedPuzzle& puzzle);
// The tip shown before the last turn of a longer mate: mate in one is left.
int FinishTip();

}  // namespace stackmate::mining
