#pragma once

#include <vector>

#include "rules/live/attack_trades.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// What the game controller asks of a computer player: it is given the position of its side
// before every decision, asked for a move (which it performs later through the controller's
// MovePiece), told when its pending move must be dropped, and told about undone placements.
class ComputerPlayer {
  public:
    virtual ~ComputerPlayer() = default;

    virtual void SetTiles(int tiles) = 0;
    virtual void SetPlayer(int currentPlayer) = 0;
    virtual void SetAttackedPieces(std::vector<Piece*> pieces) = 0;
    virtual void SetMovablePieces(std::vector<Piece*> pieces) = 0;
    virtual void SetMovableEnemyPieces(std::vector<Piece*> pieces) = 0;
    virtual void SetAttackedEnemyPieces(std::vector<Piece*> pieces) = 0;
    virtual void SetTrades(const AttackTrades& trades) = 0;
    virtual void SetKingsPosition(Vec2i white, Vec2i black) = 0;

    // Decides a move for `currentPlayer`; true when one was found. The move itself arrives
    // later (after the player's delay) as a call of the controller's MovePiece. As tutor it
    // only shows the move.
    virtual bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) = 0;
    // Drops a pending move; a reserve piece taken out for it goes back to its reserve.
    virtual void StopMove() = 0;
    // The side's placement on `pos` was taken back.
    virtual void OnUndo(Vec2i pos) = 0;
    // Forgets the last hint.
    virtual void ResetTip() = 0;
};

}  // namespace stackmate
