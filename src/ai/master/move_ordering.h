#pragma once

#include <array>
#include <cstdint>

#include "ai/master/eval_weights.h"
#include "ai/master/move.h"
#include "ai/master/search_board.h"

namespace stackmate::master {

// Orders the moves of a node: the transposition move first, then captures by the value taken
// (the cheaper taker first), then the two killer moves of the ply, then quiet moves and drops
// that may give check, then the other quiet moves and drops by their history score.
class MoveOrdering {
  public:
    static constexpr int MAX_PLY = 128;

    void Clear();
    // Scores every move of `list` for the node at `ply`.
    void Score(MoveList& list, const Move& ttMove, int ply, int side,
               const EvalWeights& weights) const;
    // Raises the quiet moves and drops of a scored list that may give check (on `board`, the
    // node's position) above the history scores, below the killers.
    static void RaiseChecks(MoveList& list, const SearchBoard& board);
    // Swaps the best-scored move of list[from..] into place `from` and returns it.
    static const Move& PickNext(MoveList& list, int from);

    // A quiet move caused a cut-off at `ply` after a search of `depth`.
    void OnCutoff(const Move& move, int ply, int side, int depth);

  private:
    static int HistoryIndex(const Move& m);
    std::array<std::array<Move, 2>, MAX_PLY> killers_{};
    // [side][kind-or-from-square slot][to square]
    std::array<std::array<std::array<int32_t, 81>, 81 + 14>, 2> history_{};
};

}  // namespace stackmate::master
