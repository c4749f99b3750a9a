#pragma once

// The few board-copy reads the evaluation and the search make, in one place.
#include <vector>

#include "rules/attack.h"
#include "rules/board_view.h"

namespace stackmate::board_access {

inline int Tiles(const BoardView& b) {
    return b.table.tiles;
}
inline Piece* Top(const BoardView& b, Vec2i s) {
    return b.table.GetPiece(s.x, s.y);
}
inline Piece* PieceAt(const BoardView& b, Vec2i s, int tier) {
    return b.table.GetPiece(s.x, s.y, tier);
}
inline int TowerTier(const BoardView& b, Vec2i s) {
    return b.table.GetTowerTier(s.x, s.y);
}
inline Vec2i KingSquare(const BoardView& b, int player) {
    return b.table.kingPos[player];
}
inline const Attack& Cell(const BoardView& b, int player, Vec2i s) {
    return b.attacks[player][s.x][s.y];
}
// The side attacks the square (its attack count is above 0).
inline bool Attacks(const BoardView& b, int player, Vec2i s) {
    return Cell(b, player, s).attacks > 0;
}
// The side has a piece that may move onto (or defends) the square.
inline int Attackers(const BoardView& b, int player, Vec2i s) {
    return static_cast<int>(Cell(b, player, s).pieces.size());
}
inline const std::vector<Vec2i>& Movable(const BoardView& b, int player) {
    return b.movablePieces[player];
}

}  // namespace stackmate::board_access
