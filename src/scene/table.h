#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "rules/piece.h"
#include "rules/vec.h"
#include "scene/markers.h"

namespace stackmate {

class GameController;
class PieceNodes;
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
    void OnKeptMove(const Piece* piece, Vec2i square) override { ShowKeptMove(piece, square); }
    void OnTurnRefused(const Piece* piece, Vec2i square) override { ShowRefusal(piece, square); }
    void OnActivePlayer(int side) override { RenewPreviewForTurn(side); }

    Piece* selected = nullptr;
    platform::Node* MARKER_select = nullptr;
    std::array<platform::Node*, 2> MARKERS_lastMove{};
    Markers MARKER_moves;
    Markers MARKER_attacked;
    // The squares a refusal names, marked for REFUSAL_SECONDS.
    Markers MARKER_refused;
    // The kept move's (a premove's) squares while it waits: the piece's, and its target.
    Markers MARKER_kept;
    static constexpr double REFUSAL_SECONDS = 2.0;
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
    // Draws a dragged piece under the pointer.
    PieceNodes* pieceNodes = nullptr;

    ~Table() override;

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
    // Tells why the rules refuse `piece`'s move or drop to `square` (with {-1, -1}: why it has
    // no turn at all): the reason in the info line, the squares it names marked for a moment.
    // False when nothing refuses it.
    bool ShowRefusal(const Piece* piece, Vec2i square);
    void HideRefusal();
    // Marks the kept move of `piece` to `square`; hides the marks when `piece` is null.
    void ShowKeptMove(const Piece* piece, Vec2i square);
    void CustomiseMarkers();
    // How a target marker of `mover` on `square` is drawn: empty, a stack or a capture.
    MarkerTarget TargetOf(const Piece* mover, Vec2i square) const;

    // The tower of a square, its pieces from the ground up ("<sprite=1> C5/1  <sprite=15> C5/2"),
    // empty for an empty square.
    std::string StackText(Vec2i coords) const;

    // ----- dragging pieces (table_drag.cpp) -----
    // The board's pointer: a press is a touch and may pick up the piece it selects (or the
    // piece previewed for a kept move); moving past DRAG_THRESHOLD drags it under the pointer;
    // the release makes the move on a target, or puts the piece back, still selected.
    void OnPointer(const platform::PointerEvent& event);
    // A drag begun on a reserve slot, of the reserve piece the table now holds.
    void BeginDrag(Piece* piece, platform::Vec2 pressScreen);
    void DragTo(platform::Vec2 screen);
    void EndDrag(platform::Vec2 screen);
    bool IsDragging() const { return drag_.moving; }
    // How far (canvas pixels) a press moves before it drags.
    static constexpr float DRAG_THRESHOLD = 10;
    static bool PastDragThreshold(platform::Vec2 from, platform::Vec2 to);
    // Shows the drop squares of a reserve kind whose side moves next, for a move kept during
    // the other side's animation (again: hides them); false when no move can be kept for it.
    bool PreviewReserve(int side, int type);
    // The hand-over to `side` dropped every target: a piece of that side previewed during
    // the animation gets its targets back, so that the target tapped next still plays it.
    void RenewPreviewForTurn(int side);
    // The selection was taken from a reserve and has not been placed yet.
    bool HoldsUnplacedReservePiece() const;

  private:
    // The press that may become a drag; `moving` once it has.
    struct Drag {
        Piece* piece = nullptr;
        platform::Vec2 pressScreen;
        bool moving = false;
        // The selected piece was pressed again: released without a drag, it is deselected.
        bool releaseDeselects = false;
    } drag_;
    // Forgets a drag whose release never came; its piece goes back.
    void CancelDrag();
    // The piece a press on the board may drag: the one it selected, or previewed for a kept move.
    bool CanDrag(const Piece* piece) const;
    // The choice of a square for the selected piece (a tap or a drop); false when it is not
    // one of its targets or the move was refused.
    bool Choose(Vec2i square);
    // Keeps the previewed piece's move to `square` for the end of the animation.
    bool KeepPreviewMove(Vec2i square);
    // The previewed piece dropped after the animation ended: its move is played now, if legal.
    void PlayPreviewMove(Vec2i square);
    // Whether the square may be chosen for the held piece's targets.
    bool IsChoosable(Vec2i square) const;
    // The squares the pieces stand on (pieces not on the table are left out).
    std::vector<Vec2i> SquaresOf(const std::vector<Piece*>& pieces) const;
    void HandleTouch(Vec2i square);
    bool Contains(Vec2i square) const;
    void SelectNothing();
};

}  // namespace stackmate
