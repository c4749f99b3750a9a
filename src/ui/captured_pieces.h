#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/node.h"
#include "rules/piece_kind.h"

namespace stackmate {

// The pieces one side has captured: a small picture of each kind taken with its count, in the
// order of the kinds, filling the rectangle it is given row by row. It follows the history of
// turns, so an undo gives a piece back.
class CapturedPieces : public platform::Node::Attachment, public GameObserver {
  public:
    static constexpr float CELL_WIDTH = 28;
    static constexpr float CELL_HEIGHT = 26;
    static constexpr float PICTURE_SIZE = 25;

    // Builds the display of the captures made by `side` into `root`, a node at the centre of
    // a rectangle of `size` canvas units; `pictureSet` is the piece pictures' set.
    void Build(platform::Node* root, platform::Vec2 size, int side, const std::string& pictureSet);
    void Resize(platform::Vec2 size);

    void OnTurns(const std::vector<PlayerTurns>& turns) override;

    // How many pieces of a kind the side has taken.
    int Count(PIECE_TYPE kind) const { return counts_[static_cast<size_t>(kind)]; }

  private:
    void Show();

    platform::Node* root_ = nullptr;
    std::vector<platform::Node*> cells_;
    std::string pictureSet_;
    platform::Vec2 size_;
    int side_ = 0;
    std::array<int, PROMOTED_PAWN + 1> counts_{};
};

}  // namespace stackmate
