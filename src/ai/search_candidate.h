#pragma once

#include <vector>

#include "ai/planned_move.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// One candidate of the search as it was tried on the board copy and scored.
struct SearchCandidate {
    bool drop = false;  // a reserve placement (from == to) or else a move
    Piece* piece = nullptr;
    Vec3i from;          // square and tier the piece starts on (a drop: its landing square)
    Vec3i to;            // square and tier it stands on in the copy after the turn
    PlannedMove scored;  // as the evaluation returned it (a drop's moveType set to RESERVE)
    bool live = true;    // the live rules allow it too
};

// Receives the search's candidates in the order they are scored.
class CandidateVisitor {
  public:
    virtual ~CandidateVisitor() = default;
    virtual void Visit(const SearchCandidate& candidate) = 0;
    // After the last destination of one movable piece.
    virtual void PieceDone() {}
};

// What the live rules allow, asked per reserve piece and per movable piece of the copy.
class LiveCandidates {
  public:
    virtual ~LiveCandidates() = default;
    virtual std::vector<Vec2i> Drops(const Piece* piece) const = 0;
    virtual std::vector<Vec2i> Moves(const Piece* piece, Vec2i from) const = 0;
};

}  // namespace stackmate
