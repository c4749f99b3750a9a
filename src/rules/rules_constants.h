#pragma once

#include "rules/formats_and_modes.h"

namespace stackmate {

// Most pieces a side may have on the board before it may no longer bring one from the reserve.
inline constexpr int MAX_PLACED_PIECES = 26;
// The largest board side; every table of a board copy is allocated at this size.
inline constexpr int MAX_TILES = STANDARD_TILES;
// Tiers of a tower: 0 at the bottom, 2 at the top.
inline constexpr int TOWER_TIERS = 3;
// Queues of a reserve: one per kind KING .. GENERAL.
inline constexpr int RESERVE_KINDS = 13;

// +1 for player 0 (plays towards larger x), -1 for player 1.
constexpr int ForwardSign(int owner) {
    return owner == 0 ? 1 : -1;
}
constexpr int OtherPlayer(int player) {
    return (player + 1) % 2;
}

// Home rows: where pieces are placed in the placement phase (absolute ranks).
constexpr bool IsHomeRow(int x, int player, int tiles) {
    return player == 0 ? (x >= 0 && x <= 2) : (x >= 6 && x < tiles);
}

// Ranks on which a drop may block a check.
constexpr bool IsDropBlockZone(int x, int player) {
    return player == 0 ? x < 3 : x > 5;
}

// The board side on which pawns are promoted (the 8 by 8 variant); no other board promotes.
inline constexpr int PROMOTION_TILES = 8;

// Promotion rows (promotion happens on an 8-square board only).
constexpr bool IsPromotionRow(int x, int player, int tiles) {
    return player == 0 ? x >= tiles - 3 : x <= 2;
}

}  // namespace stackmate
