#pragma once

#include "ai/master/eval_weights.h"
#include "rules/board_view.h"

namespace stackmate::master {

// The Master evaluation of a board copy with a current attack matrix (its stored moves are not
// read), from `side`'s view:
// material by kind and tier, reserve value, locked enemy pieces, mobility, king safety (attacks
// next to the king, its escape squares, check), pressure on the enemy king, hanging pieces and
// the promotion threat on the 8x8 board.
int Evaluate(const BoardView& view, int side, const EvalWeights& weights);

// The value of a piece of `kind` on `tier` (for move ordering and exchanges).
inline int PieceValue(const EvalWeights& weights, int kind, int tier) {
    return weights.pieceOnTier[kind][tier < 0 ? 0 : tier > 2 ? 2 : tier];
}

}  // namespace stackmate::master
