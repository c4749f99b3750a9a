#pragma once

#include <array>
#include <optional>

#include "game/position_file.h"
#include "rules/board.h"

namespace stackmate {
class GameManager;
}

namespace stackmate::mining {

// How many of each reserve kind (PAWN .. GENERAL) each side holds.
using ReserveCounts = std::array<std::array<int, 12>, 2>;

// The position of a table with `side` to move as a scripted puzzle starts it, turned so that
// the side to move is side 0: for side 1 the ranks are mirrored and the owners and reserves
// swapped, which the rules play the same way. The pieces are listed square by square (rank,
// then file) from the ground up, so that one position always reads as one text. The 8 by 8
// board keeps no reserve (it has no drops). Nothing for a promoted pawn on a board that does
// not promote, which no puzzle can set up.
std::optional<PositionFile> SnapshotOf(const Board& table, const ReserveCounts& reserves, int side,
                                       int format);

// The game's position at the side to move's turn, as above; nothing outside the free moves.
std::optional<PositionFile> SnapshotOf(const GameManager& game);

}  // namespace stackmate::mining
