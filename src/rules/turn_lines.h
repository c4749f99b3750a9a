#pragma once

#include <string>
#include <string_view>

#include "rules/piece.h"
#include "rules/refusal.h"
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

// "illegal REASON" and the pieces ("by KIND X Y T") and squares ("at X Y T") it names.
std::string RefusalLine(const Refusal& refusal);

// A turn's notation as plain text for a terminal: each picture tag <sprite=N> (N = kind + 14 x
// owner) becomes the kind's name as the drop lines print it, a colon and the owner
// ("MAJOR_GENERAL:1"); every other markup tag and the trailing blanks are dropped.
std::string PlainNotation(std::string_view notation);

}  // namespace stackmate
