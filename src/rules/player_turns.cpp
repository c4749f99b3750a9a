#include "rules/player_turns.h"

namespace stackmate {

std::string SquareName(Vec2i square) {
    return std::string(1, static_cast<char>('A' + square.y)) + std::to_string(square.x + 1);
}

}  // namespace stackmate
