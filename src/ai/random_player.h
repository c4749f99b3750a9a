#pragma once

#include "ai/ai.h"

namespace stackmate {

// A test opponent: plays a uniformly random legal turn of the live position (a move of a movable
// piece or a drop of a reserve kind on one of its squares), drawn from the shared seedable
// source, and performs it after the same delay as the other computer players. During the
// placement phase the king comes first. It gives no hints.
class RandomPlayer : public AI {
  public:
    using AI::AI;

    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
};

}  // namespace stackmate
