#pragma once

#include <string>
#include <vector>

#include <optional>

#include "game/game_controller.h"
#include "game/past_position.h"
#include "platform/node.h"
#include "rules/piece.h"

namespace stackmate {

// The on-screen objects of the pieces. Each piece has one node under `parent`; every frame
// the nodes follow their pieces: drawn position (read from the piece's cell on the live table,
// or along the move being animated), rotation, draw order (higher tiers and lifted pieces on
// top) and visibility (only pieces in the board container are shown). Pieces the controller
// makes during a game (promoted pawns) get a node when first seen.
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

    // A piece a person drags is drawn at a world point, above the board and the HUD, until it
    // is released: then it eases from where it was let go to its cell (or along its move).
    // Released with `park` (its move is kept for the end of the animation), it stays where it
    // was let go until Unpark, then eases on.
    void Hold(const Piece* piece, platform::Vec3 world);
    // Draws a past position (the pieces and cells of PastCells) in place of the live one,
    // until ShowLive; the game itself does not change.
    void ShowPast(std::vector<PieceCell> cells);
    void ShowLive() { past_.reset(); }
    bool ShowsPast() const { return past_.has_value(); }
    void Release(bool park = false);
    void Unpark();
    const Piece* Held() const { return held_; }
    // How much larger a held piece is drawn, and what share of the way to its cell a released
    // piece covers each frame.
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float SETTLE_STEP = 0.4f;
    // The held piece's draw order: above the pieces and the HUD with its reserves, below the
    // overlay and the menus (the scene builder checks it against the HUD's orders).
    static constexpr int HELD_ORDER = 150;

    // The badge on a tower's top piece: its height, drawn by code.
    static constexpr const char* HEIGHT_BADGE_PICTURE = "icon/height";

  private:
    // Squares of the largest board, for the per-frame tower tops.
    static constexpr int TOWER_SIDE = 9;
    static constexpr int TOWER_SQUARES = TOWER_SIDE * TOWER_SIDE;
    static int SquareIndex(Vec3i cell);
    // Shows `height` (2 or 3) on a piece's badge, or hides it.
    void ShowHeight(platform::Node* node, int height);
    struct Entry {
        const Piece* piece;
        platform::Node* node;
        // Where the picture stands in board coordinates (x, y the square plus the tier's
        // offset, z the tier; lifted by TRAVEL_LIFT while it travels).
        platform::Vec3 drawn{};
        int travelStep = -1;    // the animation frame last applied; -1 when not travelling
        bool settling = false;  // released from a drag: eased to its cell from where it was
        bool parked = false;    // released with a kept move: stays where it was let go
    };
    // Draws the held piece at the pointer.
    void ShowHeld(Entry& e);
    // Moves the entry's picture: along the travel when its piece is the one travelling, to its
    // cell otherwise (a piece with no cell keeps its last place).
    void Follow(Entry& e, const PieceTravel* travel, bool view2) const;
    Entry* Find(const Piece* piece);
    const Entry* Find(const Piece* piece) const;
    // The pieces drawn and their cells: the live table's, or the past position's.
    std::vector<const Piece*> ShownPieces() const;
    std::optional<Vec3i> ShownCell(const Piece* piece) const;
    std::vector<Entry> entries_;
    std::optional<std::vector<PieceCell>> past_;
    const Piece* held_ = nullptr;
    platform::Vec3 heldAt_{};  // world point
};

}  // namespace stackmate
