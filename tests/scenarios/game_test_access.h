#pragma once

#include <optional>

#include "game/game_manager.h"

namespace stackmate {

// What a test may do to a controller's state outside the turn cycle: put a piece straight into
// a cell, give the turn to a side, or mark a move as in progress.
struct GameManagerTestAccess {
    // The piece joins the board container and its owner's count (a king becomes the king).
    static void PutOnTable(GameManager& game, Piece* piece, Vec3i cell) {
        game.MoveToContainer(piece, PieceContainer::BOARD);
        game.state_.live.SetCell(cell, piece);
        game.state_.live.table.piecesCount[piece->owner] += 1;
        if (piece->type == KING) game.state_.live.kings[piece->owner] = piece;
    }
    // A single piece (no tower) leaves the table as if captured: out of its cell and its
    // owner's count, into the captured container.
    static void TakeOffTable(GameManager& game, Piece* piece) {
        const std::optional<Vec3i> cell = game.state_.live.Find(piece);
        if (!cell) return;
        game.state_.live.SetCell(*cell, nullptr);
        game.MoveToContainer(piece, PieceContainer::CAPTURED);
        game.state_.live.table.piecesCount[piece->owner] -= 1;
    }
    static void SetPlayer(GameManager& game, int side) { game.state_.live.player = side; }
    static void SetPieceMoving(GameManager& game, bool moving) {
        game.state_.isPieceMoving = moving;
    }
};

}  // namespace stackmate
