#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {

// The draw rules after a turn, asked by the game's hand-over and by the search.

// Turns the repetition rule reads: each side's same two moves, twice in the same order.
inline constexpr size_t REPETITION_TURNS = 8;
// At most this many pieces a side (board and reserve together) is bare material.
inline constexpr int BARE_MATERIAL_PIECES = 2;

// Repetition: the eight newest turns of `turns` (newest at the back) are plain moves, and each
// of the four newest has the same cells, tier included, as the one four turns before it. A
// turn record is any type with `type`, `originalPos` and `destinationPos` (PlayerTurns, or the
// search's own compact record).
template <typename Turn>
bool IsRepetition(std::span<const Turn> turns) {
    const size_t n = turns.size();
    if (n < REPETITION_TURNS) return false;
    auto newest = [&](size_t k) -> const Turn& { return turns[n - 1 - k]; };
    for (size_t k = 0; k < REPETITION_TURNS; ++k)
        if (newest(k).type != MOVE) return false;
    constexpr size_t CYCLE = REPETITION_TURNS / 2;
    for (size_t k = 0; k < CYCLE; ++k)
        if (!(newest(k).originalPos == newest(k + CYCLE).originalPos) ||
            !(newest(k).destinationPos == newest(k + CYCLE).destinationPos))
            return false;
    return true;
}

// Bare material: both sides are down to BARE_MATERIAL_PIECES pieces or fewer, counting the
// pieces on the board and the reserve's pieces other than the king.
inline bool IsBareMaterial(const std::array<int, 2>& piecesCount,
                           const std::array<UnassignedPieces, 2>& reserves) {
    for (int side = 0; side < 2; ++side)
        if (piecesCount[side] + reserves[side].PiecesLeft() > BARE_MATERIAL_PIECES) return false;
    return true;
}

}  // namespace stackmate
