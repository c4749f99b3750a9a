#pragma once

#include <algorithm>
#include <array>

#include "platform/math.h"
#include "rules/vec.h"

namespace stackmate {

// Board coordinates are (x = rank from player 0's edge, y = file, z = tier). The world shows
// them with the ranks running up the screen and the files from left to right for player 0,
// so a board point (x, y, z) is the world point (y, x, z). The swap is a mirror, which a
// camera cannot make; keeping it here lets pictures stay upright and unmirrored.
inline platform::Vec3 BoardToWorld(const platform::Vec3& board) {
    return {board.y, board.x, board.z};
}
inline platform::Vec3 WorldToBoard(const platform::Vec3& world) {
    return {world.y, world.x, world.z};
}

// The square under a board point: both coordinates truncated towards zero.
inline Vec2i SquareOf(const platform::Vec3& board) {
    return {static_cast<int>(board.x), static_cast<int>(board.y)};
}

inline bool IsOnBoard(Vec2i square, int tiles) {
    return square.x >= 0 && square.y >= 0 && square.x < tiles && square.y < tiles;
}

// Where a piece standing on a square is drawn, by tier; the second half is used while the
// camera stands in player 1's pose. Every offset stays below 1 so that truncating the drawn
// position gives the square back.
inline constexpr std::array<platform::Vec3, 6> OFFSETS = {{{0.54f, 0.48f, 0},
                                                           {0.44f, 0.48f, 0},
                                                           {0.34f, 0.48f, 0},
                                                           {0.54f, 0.48f, 0},
                                                           {0.39f, 0.48f, 0},
                                                           {0.235f, 0.48f, 0}}};

// The drawn (board) position of a piece on `square` at `tier`.
inline platform::Vec3 DrawnPosition(Vec2i square, int tier, bool view2) {
    const platform::Vec3& o = OFFSETS[std::clamp(tier, 0, 2) + (view2 ? 3 : 0)];
    return {square.x + o.x, square.y + o.y, static_cast<float>(tier)};
}

}  // namespace stackmate
