#include <cmath>
#include <utility>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "scene/board_space.h"
#include "scene/piece_nodes.h"
#include "scene/table.h"
#include "scene/user_interface.h"

namespace stackmate {

namespace {

platform::Vec2 ScreenSize() {
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device)
        return platform::Engine::Get().device->ScreenSize();
    return platform::PointerInput::kCanvasSize;
}

}  // namespace

bool Table::PastDragThreshold(platform::Vec2 from, platform::Vec2 to) {
    const float scale = platform::CanvasScale(ScreenSize());
    const float dx = to.x - from.x, dy = to.y - from.y;
    return std::sqrt(dx * dx + dy * dy) > DRAG_THRESHOLD * (scale > 0 ? scale : 1);
}

void Table::OnPointer(const platform::PointerEvent& event) {
    using platform::PointerEventKind;
    if (controller == nullptr) return;
    switch (event.kind) {
        case PointerEventKind::Down: {
            CancelDrag();
            const platform::Vec3 boardPoint = WorldToBoard(event.world);
            if (controller->Mode() == REPLAY) {
                REPLAY_OnMouseDown(boardPoint);
                return;
            }
            const Vec2i square = CoordCalculator(boardPoint);
            Piece* top =
                IsOnBoard(square, controller->Tiles()) ? controller->GetPiece(square) : nullptr;
            // The selected piece pressed again: dragged, it moves; released, it is deselected.
            if (top != nullptr && top == selected) {
                if (tipsOn) HideTips();
                drag_ = {top, event.screen, false, true};
                return;
            }
            HandleTouch(square);
            if (top != nullptr && CanDrag(top)) drag_ = {top, event.screen};
            return;
        }
        case PointerEventKind::Drag:
            DragTo(event.screen);
            return;
        case PointerEventKind::Up:
            EndDrag(event.screen);
            return;
        default:
            return;
    }
}

bool Table::CanDrag(const Piece* piece) const {
    if (piece == nullptr || positions.empty()) return false;
    return piece == selected || (piece == movesPreview && controller->CanQueueMove(piece));
}

void Table::CancelDrag() {
    // A release that never came (the pointer let go outside the window) puts the piece back.
    if (drag_.moving && pieceNodes != nullptr) pieceNodes->Release();
    drag_ = {};
}

void Table::BeginDrag(Piece* piece, platform::Vec2 pressScreen) {
    CancelDrag();
    if (CanDrag(piece)) drag_ = {piece, pressScreen};
}

void Table::DragTo(platform::Vec2 screen) {
    if (drag_.piece == nullptr) return;
    if (!drag_.moving) {
        if (!PastDragThreshold(drag_.pressScreen, screen)) return;
        // The press may have been followed by a hand-over (the piece is no longer held).
        if (!CanDrag(drag_.piece)) {
            drag_ = {};
            return;
        }
        drag_.moving = true;
    }
    if (pieceNodes != nullptr && cam != nullptr)
        pieceNodes->Hold(drag_.piece, cam->ScreenToWorld(screen, ScreenSize()));
}

void Table::EndDrag(platform::Vec2 screen) {
    const Drag drag = std::exchange(drag_, {});
    if (drag.piece == nullptr) return;
    if (!drag.moving) {
        if (drag.releaseDeselects && drag.piece == selected) Deselect();
        return;
    }
    // A menu or dialog opened over the board while the piece was held: nothing is played.
    if (ui != nullptr && ui->coll != nullptr && ui->coll->ActiveInHierarchy()) {
        if (pieceNodes != nullptr) pieceNodes->Release();
        return;
    }
    const Vec2i square = CoordCalculator(screen, ScreenSize());
    // A drop on a target is the tap on it; anywhere else the piece goes back to its place
    // and stays selected (or previewed), as after a tap on it. A kept move's piece waits where
    // it was let go.
    const bool kept = drag.piece == movesPreview && KeepPreviewMove(square);
    if (pieceNodes != nullptr) pieceNodes->Release(kept);
    if (kept) return;
    if (drag.piece == selected) {
        // A drop on a square it may not go to says why (back on its own square says nothing).
        const std::optional<Vec3i> cell = controller->CellOf(drag.piece);
        const bool ownSquare = cell && square == Vec2i{cell->x, cell->y};
        if (!Choose(square) && !ownSquare && IsOnBoard(square, controller->Tiles()))
            ShowRefusal(drag.piece, square);
    } else if (drag.piece == movesPreview) {
        PlayPreviewMove(square);
    }
}

void Table::RenewPreviewForTurn(int side) {
    Piece* piece = movesPreview;
    if (controller == nullptr || piece == nullptr || piece->owner != side || !positions.empty() ||
        !controller->CanMakeMove(side))
        return;
    const bool onBoard = controller->IsOnBoard(piece);
    positions =
        onBoard ? controller->CalculateMoves(piece) : controller->CalculateSpawnPositions(piece);
    if (positions.empty()) {
        movesPreview = nullptr;
        return;
    }
    if (const std::optional<Vec3i> cell = controller->CellOf(piece); onBoard && cell)
        ShowSelectMarker({cell->x, cell->y});
    if (showMoves && !Contains({-1, -1})) MARKER_SetMarkers();
}

void Table::PlayPreviewMove(Vec2i square) {
    // A drag that outlasted the animation and was let go off the preview's targets.
    Piece* piece = movesPreview;
    if (!controller->CanMakeMove(piece->owner)) return;
    positions = controller->IsOnBoard(piece) ? controller->CalculateMoves(piece)
                                             : controller->CalculateSpawnPositions(piece);
    const bool target = IsChoosable(square);
    positions.clear();
    movesPreview = nullptr;
    HideSelectMarker();
    if (target) controller->QueueMove(piece, square);
}

bool Table::PreviewReserve(int side, int type) {
    if (controller == nullptr) return false;
    Piece* piece = controller->PeekReservePiece(side, type);
    if (!controller->CanQueueMove(piece)) return false;
    if (tipsOn) HideTips();
    HideSelectMarker();
    HideMoves();
    if (piece == movesPreview) {
        movesPreview = nullptr;
        return false;
    }
    if (selected != nullptr) Deselect();
    movesPreview = piece;
    positions = controller->CalculateSpawnPositions(piece);
    if (positions.empty()) {
        movesPreview = nullptr;
        return false;
    }
    if (showMoves && !Contains({-1, -1})) MARKER_SetMarkers();
    return true;
}

}  // namespace stackmate
