#pragma once

// The parts the explanation of a refused turn is made of (refusal.cpp, refusal_moves.cpp,
// refusal_drops.cpp).
#include "rules/position.h"
#include "rules/refusal.h"

namespace stackmate::refusal {

inline Refusal Because(RefusalReason reason, RefusalCase limit = RefusalCase::NONE) {
    return Refusal(reason, limit);
}

// Names the top piece of `square` (nothing for an empty square or one off the board).
void NameTop(Refusal& refusal, const Position& position, Vec2i square);
// Names the piece in one cell of the table.
void NameCell(Refusal& refusal, const Position& position, Vec3i cell);
// Names a square with a tier (no piece).
void NameSquare(Refusal& refusal, Vec2i square, int tier);
// Names `side`'s pieces whose attacks reach `square`.
void NameAttackers(Refusal& refusal, const Position& position, Vec2i square, int side);
// Names the first piece met walking from `from` by `step` (whose ray runs through `from`).
void NameFirstPieceAlong(Refusal& refusal, const Position& position, Vec2i from, Vec2i step);
// Names the pieces that check `side`'s king.
void NameCheckers(Refusal& refusal, const Position& position, int side);

// Practice and build mode: a piece (`self` when it is on the table) goes anywhere but onto a
// king's square, a full tower, and for a fortress any occupied square.
Refusal FreePlacement(const Position& position, int kind, const Piece* self, Vec2i to);

Refusal ExplainMove(const Position& position, const RefusalContext& context, const TurnQuery& turn);
Refusal ExplainDrop(const Position& position, const RefusalContext& context, const TurnQuery& turn);

}  // namespace stackmate::refusal
