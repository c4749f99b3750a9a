/*
 * Writes a zero-based square as file letter plus one-based rank number.
 */
#include "rules/player_turns.h"

namespace stackmate {

std::string SquareName(Vec2i square) {
    std::string name(1, static_cast<char>('A' + square.y));
    return name.append(std::to_string(square.x + 1));
}

}  // namespace stackmate
