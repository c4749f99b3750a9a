#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "rules/piece_type.h"

namespace stackmate {

// A small board with one piece of the side playing up the page at its centre and a marker on
// every square its pattern reaches from the chosen tier: leaps and the first square of a ray in
// the marker colour, the further squares of a ray lighter. It reads the pattern table in force.
class PieceMovesView : public platform::Node::Attachment {
  public:
    static constexpr int SQUARES = 9;
    static constexpr int CENTRE = 4;

    // Builds the board under `node` with squares of `cell` canvas pixels.
    void Build(platform::Node* node, float cell);
    // Shows `kind` (0..13, the picture of the stored skin) on `tier` (0..2).
    void Show(int kind, int tier);
    // The squares (row from the bottom, column) marked now, for the rules tests.
    std::vector<std::pair<int, int>> Marked() const;

    PatternTable patterns{};
    std::string piecePictureSet;
    platform::Color markerColor{0.30f, 0.75f, 0.45f, 0.9f};

  private:
    platform::Node* root_ = nullptr;
    platform::Node* piece_ = nullptr;
    std::vector<platform::Node*> markers_;  // row-major, SQUARES x SQUARES
};

}  // namespace stackmate
