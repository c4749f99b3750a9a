#pragma once

#include <array>

#include "ai/master/eval_weights.h"
#include "rules/board_view.h"

namespace stackmate::master {

// The Master evaluation of a board copy with a current attack matrix (its stored moves are not
// read), from `side`'s view:
// material by kind and tier, reserve value, locked enemy pieces, mobility, king safety (attacks
// next to the king, its escape squares, check), pressure on the enemy king, hanging pieces,
// the promotion threat on the 8x8 board, and in a won ending the drive of the enemy king to a
// corner. Computed from scratch; the search keeps the same score
// by turns (IncrementalEvaluation).
int Evaluate(const BoardView& view, int side, const EvalWeights& weights);

// The value of a piece of `kind` on `tier` (for move ordering and exchanges).
inline int PieceValue(const EvalWeights& weights, int kind, int tier) {
    return weights.pieceOnTier[kind][tier < 0 ? 0 : tier > 2 ? 2 : tier];
}

// What one tower on rank `x` is worth to each owner: its pieces by kind and tier, the enemy
// piece its top locks in and the promotion threat of a pawn on top. Read nothing else.
struct TowerTerms {
    std::array<int, 2> material{};
    int topOwner = -1;  // -1 for an empty tower
    int topValue = 0;   // the top piece's worth, 0 for a king
};
TowerTerms TermsOfTower(const Tower& tower, int x, int tiles, const EvalWeights& weights);

// What a side's reserve is worth.
int ReserveValue(const UnassignedPieces& reserve, const EvalWeights& weights);

// The evaluation from the terms of the towers and the reserves summed (`material`), the reach of
// each side's top pieces (`reach`, squares) and the most valuable top piece of `side` attacked more
// often than defended (`hanging`); adds the king terms read from `view`.
int CombineTerms(const BoardView& view, int side, const EvalWeights& weights,
                 const std::array<int, 2>& material, const std::array<int, 2>& reach, int hanging);

}  // namespace stackmate::master
