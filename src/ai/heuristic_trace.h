#pragma once

#include "ai/planned_move.h"
#include "rules/vec.h"

namespace stackmate {

// How the first generation's acceptance rules settled one candidate record.
enum class CandidateVerdict {
    FIRST,   // it became the best because there was none
    ACCEPT,  // it replaced the best
    REJECT,  // the best stayed
    PIECE,   // the best kept its destination and values but took this candidate's piece
};

struct CandidateDecision {
    CandidateVerdict verdict = CandidateVerdict::REJECT;
    // The acceptance rule that decided (1 .. 18); 0 for the first record and for drops, which
    // no rule decides.
    int rule = 0;
};

// Hears of every candidate record of the first generation's free-move choice, in the order it
// scores them. The game sets none; the choice is the same with or without one.
class HeuristicObserver {
  public:
    virtual ~HeuristicObserver() = default;
    // `record` as the acceptance rules left it; `origin` is the moving piece's square (unused
    // for a drop, whose piece is in the reserve).
    virtual void OnCandidate(const PlannedMove& record, Vec2i origin,
                             CandidateDecision decision) = 0;
};

}  // namespace stackmate
