#pragma once

#include "game/game_observer.h"
#include "platform/node.h"

namespace stackmate {

// The board's mark of a king in check: a red square under the king while its side is to move
// in check, and under the mated king at the end.
class CheckMarker : public platform::Node::Attachment, public GameObserver {
  public:
    // Builds the marker under `world`, the board's space.
    void Build(platform::Node* world);

    void OnTurnStatus(const TurnStatus& status) override;

    // The marked square, (-1, -1) when none is marked.
    Vec2i Square() const { return square_; }

  private:
    platform::Node* marker_ = nullptr;
    Vec2i square_{-1, -1};
};

}  // namespace stackmate
