#pragma once

#include "ai/master/move.h"
#include "platform/node.h"

namespace stackmate {

// Master's best turn drawn on the board: an arrow from the moving piece's square to its target,
// or, for a drop, a frame on the square it lands on. World nodes over the pieces, so they turn
// with the camera.
class BestTurnArrow {
  public:
    void Build(platform::Node* world);
    void Show(const master::Move& move);
    void Hide();
    bool Shown() const;
    // The turn shown (tests).
    const master::Move& Turn() const { return move_; }

  private:
    platform::Node* root_ = nullptr;
    platform::Node* body_ = nullptr;
    platform::Node* head_ = nullptr;
    platform::Node* frame_ = nullptr;
    master::Move move_;
};

}  // namespace stackmate
