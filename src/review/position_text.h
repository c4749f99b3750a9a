#pragma once

#include <string>

#include <array>

#include "game/position_file.h"
#include "rules/board.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {

// A position of a game as the puzzle format writes it: a free game with `side` to move, the
// towers of `board` bottom tier first (so the text reads back tower by tower), each reserve's
// counts, in rule format `format`. The text of it is what the analysis board copies and pastes.
PositionFile PositionFileOf(const Board& board, const std::array<UnassignedPieces, 2>& reserves,
                            int side, int format);

}  // namespace stackmate
