#pragma once

#include "game/game_observer.h"
#include "platform/node.h"
#include "ui/best_turn_arrow.h"

namespace stackmate {

// The tutor's hint drawn on the board as the analysis draws its best turn: an arrow from the
// piece to its target, a frame on a drop's square. It goes with the next turn, undo or
// restart.
class HintArrow : public platform::Node::Attachment, public GameObserver {
  public:
    // Builds the arrow under `world`, the board's space.
    void Build(platform::Node* world);

    void OnHint(Vec2i from, Vec2i to) override;
    void OnTurns(const std::vector<PlayerTurns>& turns) override;

    bool Shown() const { return arrow_.Shown(); }
    const master::Move& Turn() const { return arrow_.Turn(); }

  private:
    BestTurnArrow arrow_;
};

}  // namespace stackmate
