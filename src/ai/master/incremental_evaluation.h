#pragma once

#include <array>

#include "ai/master/evaluation.h"
#include "rules/board_view.h"
#include "rules/rules_constants.h"
#include "rules/square_mask.h"
#include "rules/vec.h"

namespace stackmate::master {

// The Master evaluation of a search board kept by turns: the terms of every tower are kept per
// square and summed, and only the towers a turn changed are read again; the reach totals come
// from the incremental attacks. The score equals
// Evaluate of the same position.
class IncrementalEvaluation {
  public:
    // Reads every tower of `view` with `weights`.
    void Rebuild(const BoardView& view, const EvalWeights& weights);
    // Notes a square whose tower changed since the last Rebuild or Score.
    void Touch(Vec2i square) { pending_.set(Index(square)); }
    // Drops what was read; the next Score needs a Rebuild first.
    void Forget() { weights_ = nullptr; }
    // Notes that a reserve changed (a drop made or taken back).
    void TouchReserves() { reservesKnown_ = false; }
    // The weights of the last Rebuild (null before the first and after Forget).
    const EvalWeights* Weights() const { return weights_; }
    // The evaluation of `view` from `side`'s view; its attack counts must be current and `reach`
    // must be the sum of each side's reach lists.
    int Score(const BoardView& view, int side, const std::array<int, 2>& reach);

  private:
    using Mask = SquareMask;
    static size_t Index(Vec2i s) { return SquareMask::Index(s); }
    // Reads the tower of square `index` again and corrects the sums.
    void Refresh(const Board& board, size_t index);

    const EvalWeights* weights_ = nullptr;
    std::array<TowerTerms, MAX_TILES * MAX_TILES> towers_{};
    std::array<int, 2> material_{};  // of the towers
    std::array<int, 2> reserves_{};
    bool reservesKnown_ = false;
    std::array<Mask, 2> valuedTops_{};  // per owner, the squares of its tops that are not kings
    Mask pending_;
};

}  // namespace stackmate::master
