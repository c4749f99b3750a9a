#pragma once

#include <cstddef>
#include <vector>

#include "rules/piece.h"
#include "rules/player_turns.h"
#include "rules/vec.h"

namespace stackmate {

// A piece and the cell (square and tier) it stands on.
struct PieceCell {
    const Piece* piece = nullptr;
    Vec3i cell;
    bool operator==(const PieceCell&) const = default;
};

// The pieces on the board after the first `ply` turns of `turns`, given `now`, the pieces on
// the board after all of them: the later turns are taken back newest first (a drop's piece
// leaves, a moved piece goes back, a captured piece returns, a promoted pawn gives its place
// back to the pawn). Nothing of the game changes: the list of turns shows a past position so.
std::vector<PieceCell> PastCells(std::vector<PieceCell> now, const std::vector<PlayerTurns>& turns,
                                 size_t ply);

}  // namespace stackmate
