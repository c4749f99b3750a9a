#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "game/markers.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

class GameController;
class UserInterface;

// The board's input and markers: turns a touch into a square, keeps the selection (a piece
// on the board or one taken from a reserve), shows targets, attacked pieces and the last
// move, describes a touched tower in the HUD's info line and hands a completed choice to
// the controller.
class Table : public platform::Node::Attachment, public GameObserver {
  public:
    // ----- GameObserver -----
    void OnSelectionCleared() override { Deselect(); }
    void OnPlacementSelected(int side, int element) override { SpawnPiece(side, element); }
    void OnLastMove(Vec2i from, Vec2i to) override { ShowLastMove(from, to); }
    void OnLastMoveHidden() override { HideLastMove(); }
    void OnAttackedPieces(const std::vector<Piece*>& pieces) override { ShowAttacked(pieces); }
    void OnMovesShown(bool shown) override { EnableMoves(shown); }

    Piece* selected = nullptr;
    platform::Node* MARKER_select = nullptr;
    std::array<platform::Node*, 2> MARKERS_lastMove{};
    Markers MARKER_moves;
    Markers MARKER_attacked;
    // Where the hidden selection marker is parked, far off the board (board coordinates).
    platform::Vec3 MARKER_selectOriginalPosition{69, 0, 0};
    std::vector<Vec2i> positions;
    bool tipsOn = false;
    platform::Camera* cam = nullptr;
    bool showMoves = true;
    std::string TEXTURE_select;
    Piece* movesPreview = nullptr;
    // The selection was taken out of a reserve (and goes back there when it is dropped before
    // it is placed). Kept apart from "not on the board": a promoted pawn leaves the board too.
    bool selectedFromReserve = false;

    GameController* controller = nullptr;
    UserInterface* ui = nullptr;

    // A touch on the board at a board point (the board's pointer area reports it).
    void OnTouch(const platform::Vec3& boardPoint);
    void REPLAY_OnMouseDown(const platform::Vec3& boardPoint);
    Vec2i CoordCalculator(const platform::Vec3& boardPoint) const;
    // The square under a screen point, through the camera.
    Vec2i CoordCalculator(platform::Vec2 screen, platform::Vec2 screenSize) const;

    bool SpawnPiece(int player, int element);
    bool Deselect();
    void ShowMoves(Piece* piece);
    void HideMoves();
    void ShowMoves();  // toggles the movable-pieces tip
    void HideTips();
    void ShowSelectMarker(Vec2i position);
    void HideSelectMarker();
    // Puts a reserve piece picked up for a person back (a computer player takes the side).
    void ReleaseReservePiece();
    void MARKER_SetMarkers();
    void ShowAttacked(const std::vector<Piece*>& pieces);
    void HideAttacks();
    void ShowLastMove(Vec2i pos1, Vec2i pos2);
    void HideLastMove();
    void EnableMoves(bool enable) { showMoves = enable; }
    void ShowStack(Vec2i coords);
    void CustomiseMarkers();
    // How a target marker of `mover` on `square` is drawn: empty, a stack or a capture.
    MarkerTarget TargetOf(const Piece* mover, Vec2i square) const;

    // The tower of a square, its pieces from the ground up ("<sprite=1> C5/1  <sprite=15> C5/2"),
    // empty for an empty square.
    std::string StackText(Vec2i coords) const;

  private:
    // The squares the pieces stand on (pieces not on the table are left out).
    std::vector<Vec2i> SquaresOf(const std::vector<Piece*>& pieces) const;
    void HandleTouch(Vec2i square);
    bool Contains(Vec2i square) const;
    // The selection was taken from a reserve and has not been placed yet.
    bool HoldsUnplacedReservePiece() const;
    void SelectNothing();
};

}  // namespace stackmate
