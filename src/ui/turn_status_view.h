#pragma once

#include "game/game_observer.h"
#include "platform/node.h"

namespace stackmate {

// One side's "your move" sign: shown while that side is to move, "Your move" for a person at
// this device and "To move" for the computer or the remote player; in check it turns red and
// names the king's square. Drawn into the rectangle it is given.
class TurnStatusView : public platform::Node::Attachment, public GameObserver {
  public:
    static constexpr float FONT_SIZE = 14;

    // Builds the sign of `side` into `root`, a node at the centre of a rectangle of `size`.
    void Build(platform::Node* root, platform::Vec2 size, int side);
    void Resize(platform::Vec2 size);

    void OnTurnStatus(const TurnStatus& status) override;

    bool Shown() const { return root_ != nullptr && root_->active; }
    // The sign's text ("" while the other side is to move).
    std::string Text() const;

  private:
    platform::Node* root_ = nullptr;
    platform::Node* text_ = nullptr;
    int side_ = 0;
};

}  // namespace stackmate
