#pragma once

#include "rules/piece.h"
#include "rules/piece_kind.h"
#include "rules/piece_type.h"
#include "rules/rules_constants.h"
#include "rules/vec.h"

// The reading of move patterns, shared by the board-copy rules and the live-table rules.
namespace stackmate {

// What a step walker does after looking at a square.
enum class Walk { NEXT, STOP };

// The direction of a pattern step for a piece of `owner`: x is mirrored for player 1.
constexpr Vec2i StepDirection(Vec3i step, int owner) {
    return {step.x * ForwardSign(owner), step.y};
}

// Squares a step examines: none when inactive (r < 0), one for a leap (r = 0), r + 1 for a ray.
constexpr int StepLength(int r) {
    return r < 0 ? 0 : r + 1;
}

// The kind whose row a piece uses: a captain on tier 1 or 2 borrows the kind of the piece
// directly below it (`kindBelow`, NONE when there is none).
constexpr int EffectiveKind(int type, int tier, int kindBelow) {
    return (type == CAPTAIN && tier >= 1 && kindBelow != NONE) ? kindBelow : type;
}

// The kind of a piece, NONE for none.
constexpr int KindOf(const Piece* piece) {
    return piece != nullptr ? piece->type : NONE;
}

// A fortress, and outside the revised format a king, stays on the ground: it moves only onto an
// empty square or a lone enemy piece.
constexpr bool StaysOnGround(int type, int formatType) {
    return type == FORTRESS || (type == KING && formatType != REVISED_FORMAT);
}

// The General's tier-2 steps (not the lower tiers it adds) can be blocked.
constexpr bool IsGeneralBlockable(int effectiveKind, int patternTier) {
    return effectiveKind == GENERAL && patternTier == 2;
}

// The square whose occupant blocks a General's step onto `target`: one rank behind it.
constexpr Vec2i GeneralBlockingSquare(Vec2i target, int owner) {
    return {target.x - ForwardSign(owner), target.y};
}

// The tiers of a piece on `tier` whose steps it uses, highest first: `tier`, then each lower
// tier while the tier just used is additive. Returns how many were written to `out`.
inline int PatternTiers(const PieceType& row, int tier, int (&out)[TOWER_TIERS]) {
    int count = 0;
    for (int u = tier; u >= 0 && u < TOWER_TIERS; --u) {
        out[count++] = u;
        if (!row.moves[u].additive) break;
    }
    return count;
}

// Calls visit(patternTier, step) for every step of the pattern set of `tier`, in order
// (inactive steps included; callers skip r < 0).
template <class Visit>
inline void ForEachPatternStep(const PieceType& row, int tier, Visit&& visit) {
    int tiers[TOWER_TIERS];
    const int count = PatternTiers(row, tier, tiers);
    for (int i = 0; i < count; ++i)
        for (const Vec3i& step : row.moves[tiers[i]].pos)
            visit(tiers[i], step);
}

// Walks the squares of one step from `from` in direction `dir`: k = 1 .. StepLength(r), ending
// at the board edge or when visit(square, k) returns Walk::STOP.
template <class Visit>
inline void WalkStep(Vec2i from, Vec2i dir, int r, int tiles, Visit&& visit) {
    const int length = StepLength(r);
    Vec2i n = from;
    for (int k = 1; k <= length; ++k) {
        n.x += dir.x;
        n.y += dir.y;
        if (static_cast<unsigned>(n.x) >= static_cast<unsigned>(tiles) ||
            static_cast<unsigned>(n.y) >= static_cast<unsigned>(tiles))
            return;
        if (visit(n, k) == Walk::STOP) return;
    }
}

// Whether tier i's steps belong to the pattern set of a piece of row `type` on `tier`: the
// additive flags of every tier from i through `tier` must be set.
inline bool IsMoveAdditive(const PatternTable& table, int type, int i, int tier) {
    if (tier < i || tier > 2 || i < 0 || type < 0 || type >= GetPiecesTypes()) return false;
    if (i == tier) return true;
    const PieceType& row = table[type];
    for (int t = i; t <= tier; ++t)
        if (!row.moves[t].additive) return false;
    return true;
}

// Whether one of the pattern set's steps of row `type` at `tier` lands on `target` with its
// first square from `from` (blocking is not considered).
inline bool FirstSquareReaches(const PieceType& row, int tier, int owner, Vec2i from, Vec2i target,
                               int tiles) {
    bool hit = false;
    ForEachPatternStep(row, tier, [&](int, Vec3i step) {
        if (hit || step.z < 0) return;
        const Vec2i d = StepDirection(step, owner);
        const Vec2i n{from.x + d.x, from.y + d.y};
        if (n.x >= 0 && n.y >= 0 && n.x < tiles && n.y < tiles && n == target) hit = true;
    });
    return hit;
}

// Does the line from `coords` in the unit `direction` lead to `king` with nothing in between?
// A piece on (0, 0) never does (the rule as the game has it). `isPiece(x, y)` tells occupancy.
template <class IsPiece>
bool LineContinuesToKing(Vec2i coords, Vec2i direction, Vec2i king, IsPiece&& isPiece) {
    if (coords == Vec2i{0, 0}) return false;
    const int ddx = king.x - coords.x, ddy = king.y - coords.y;
    int distance;
    if (direction.x == 0) {
        if (ddx != 0 || ddy == 0 || Sign(ddy) != Sign(direction.y)) return false;
        distance = ddy < 0 ? -ddy : ddy;
    } else if (direction.y == 0) {
        if (ddy != 0 || ddx == 0 || Sign(ddx) != Sign(direction.x)) return false;
        distance = ddx < 0 ? -ddx : ddx;
    } else {
        if (direction.x * ddx != direction.y * ddy || ddx == 0 || Sign(ddx) != Sign(direction.x))
            return false;
        distance = ddx < 0 ? -ddx : ddx;
    }
    for (int i = 1; i < distance; ++i)
        if (isPiece(coords.x + i * direction.x, coords.y + i * direction.y)) return false;
    return true;
}

}  // namespace stackmate
