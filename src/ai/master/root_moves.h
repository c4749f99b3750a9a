#pragma once

#include <functional>
#include <vector>

#include "ai/ai_host.h"
#include "ai/master/move.h"
#include "ai/master/search_board.h"
#include "rules/live/live_position.h"

namespace stackmate::master {

// The game's own legality for the root of a search: the destinations the live rules give a
// piece, the squares they give a reserve piece, and whether the side may drop at all.
struct LiveRules {
    std::function<std::vector<Vec2i>(const Piece*)> moves;
    std::function<std::vector<Vec2i>(const Piece*)> drops;
    bool canDrop = true;
};

// The turns of the board copy's side to move that the live rules also allow (the live rules are
// asked once per piece and once per reserve kind).
void RootMoves(SearchBoard& board, const LiveRules& rules, MoveList& out);

// The live rules of the game behind `host` for `side` to move (every reserve piece may be placed
// in the placement phase).
LiveRules RulesOfHost(const AIHost& host, int side, bool placement);

// The live rules over `live`, which must describe the same position as `board` (see
// SetUpLivePosition).
LiveRules RulesOf(const LivePosition& live, int side);

// Puts the position of `view` on `live` for `side` to move, under the view's pattern table: the
// towers, kings, counts and the attack matrices as the game controller leaves them at the start
// of that side's turn. The pieces stay the caller's; `live` only refers to them.
void SetUpLivePosition(const BoardView& view, int side, bool placement,
                       std::vector<Piece*>& onBoard, LivePosition& live);

}  // namespace stackmate::master
