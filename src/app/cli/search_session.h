#pragma once

#include <mutex>
#include <ostream>

#include "ai/master/search.h"
#include "ai/master/search_board.h"
#include "rules/piece_type.h"

namespace stackmate::cli {

// One search of the Master player over `board` for its side to move, its root restricted to the
// game's live legal turns: writes an info line after every finished depth and then
// "bestmove TURN" ("bestmove none" when no turn is legal) to `out`, each line under `lock`.
// Returns whether a move was found.
bool SearchAndReport(master::SearchBoard& board, const master::SearchLimits& limits,
                     master::Search& search, std::ostream& out, std::mutex& lock);

}  // namespace stackmate::cli
