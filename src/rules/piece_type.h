#pragma once

#include <array>
#include <vector>

#include "rules/vec.h"

namespace stackmate {

// The pattern steps of one tier of a kind: each step is (sx, sy, r).
struct Moves {
    bool additive = false;
    std::vector<Vec3i> pos;
};

// The move patterns of a kind, indexed by tier.
struct PieceType {
    std::array<Moves, 3> moves;
};

// A pattern table: one PieceType per PIECE_TYPE value 0..13.
using PatternTable = std::array<PieceType, 14>;

}  // namespace stackmate
