#pragma once

#include <array>
#include <cstdint>

#include "rules/piece_kind.h"

namespace stackmate::master {

// One turn of the search: a move of a top piece (from square and tier to square) or a drop of a
// reserve piece of `dropKind` onto a square. `landingTier` is the tier the piece ends on.
struct Move {
    int8_t fromX = -1, fromY = -1, fromTier = -1;
    int8_t toX = -1, toY = -1, landingTier = -1;
    int8_t dropKind = NONE;  // the kind dropped, NONE for a move
    // The kind of the enemy top piece taken, NONE when nothing is taken.
    int8_t captured = NONE;
    int8_t mover = NONE;  // the kind of the piece moved or dropped

    bool IsDrop() const { return dropKind != NONE; }
    bool IsCapture() const { return captured != NONE; }
    bool IsNone() const { return toX < 0; }
    friend bool operator==(const Move& a, const Move& b) {
        return a.fromX == b.fromX && a.fromY == b.fromY && a.fromTier == b.fromTier &&
               a.toX == b.toX && a.toY == b.toY && a.dropKind == b.dropKind;
    }
};

// A move list of fixed capacity (a position of this game has at most a few hundred turns: every
// reserve kind on every free square, plus the board moves), with a parallel ordering score.
struct MoveList {
    static constexpr int CAPACITY = 2048;
    std::array<Move, CAPACITY> moves;
    std::array<int32_t, CAPACITY> scores;
    int size = 0;

    void Clear() { size = 0; }
    void Add(const Move& m) {
        if (size < CAPACITY) moves[size++] = m;
    }
    const Move* begin() const { return moves.data(); }
    const Move* end() const { return moves.data() + size; }
    bool Contains(const Move& m) const {
        for (int i = 0; i < size; ++i)
            if (moves[i] == m) return true;
        return false;
    }
};

}  // namespace stackmate::master
