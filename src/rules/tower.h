#pragma once

#include <array>
#include <vector>

#include "rules/piece.h"
#include "rules/rules_constants.h"

namespace stackmate {

// One square's cells from tier 0 upwards; null for an empty cell. Towers fill from the bottom.
using Tower = std::array<Piece*, TOWER_TIERS>;

// The tier of the top piece; -1 for an empty tower.
inline int TopTier(const Tower& tower) {
    return tower[2] != nullptr ? 2 : tower[1] != nullptr ? 1 : tower[0] != nullptr ? 0 : -1;
}

// The tower's pieces from tier 0 upwards.
inline std::vector<Piece*> StackOf(const Tower& tower) {
    std::vector<Piece*> stack;
    for (Piece* p : tower) {
        if (p == nullptr) break;
        stack.push_back(p);
    }
    return stack;
}

// Whether the tower holds a pawn of `owner` on any tier.
inline bool HoldsPawnOf(const Tower& tower, int owner) {
    for (const Piece* p : tower)
        if (p != nullptr && p->type == PAWN && p->owner == owner) return true;
    return false;
}

}  // namespace stackmate
