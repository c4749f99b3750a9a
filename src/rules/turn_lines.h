#pragma once

#include <string>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// The text lines that list a side's legal turns ("move FX FY FT TX TY TT", "drop KIND X Y T"),
// shared by the board-copy and live listings so both print exactly the same format.

// The tier a piece of `side` lands on when it moves onto a square whose top is `top` on `topTier`:
// the captured piece's tier on an enemy top, the top tier + 1 on an own tower, 0 on an empty
// square.
int LandingTier(const Piece* top, int topTier, int side);
std::string MoveLine(Vec3i from, Vec2i to, int landingTier);
std::string DropLine(PIECE_TYPE kind, Vec2i square, int landingTier);

}  // namespace stackmate
