#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "rules/piece.h"

namespace stackmate {

class GameController;

// The on-screen objects of the pieces. Each piece has one node under `parent`; every frame
// the nodes follow their pieces: drawn position, rotation, draw order (higher tiers and lifted
// pieces on top) and visibility (only pieces in the board container are shown). Pieces
// the controller makes during a game (promoted pawns) get a node when first seen.
class PieceNodes : public platform::Node::Attachment {
  public:
    platform::Node* parent = nullptr;
    GameController* controller = nullptr;
    int skin = 1;
    float pieceSize = 0.8f;

    PieceNodes() = default;
    ~PieceNodes() override;
    PieceNodes(const PieceNodes&) = delete;
    PieceNodes& operator=(const PieceNodes&) = delete;

    platform::Node* Add(const Piece* piece);
    platform::Node* NodeOf(const Piece* piece) const;
    // Shows the skin's picture of the piece.
    void ApplySkin(const Piece* piece);
    void Sync();

  private:
    struct Entry {
        const Piece* piece;
        platform::Node* node;
    };
    Entry* Find(const Piece* piece);
    const Entry* Find(const Piece* piece) const;
    std::vector<Entry> entries_;
};

}  // namespace stackmate
