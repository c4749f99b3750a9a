#pragma once

#include <string>
#include <vector>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

class BoardView;
struct PlayerTurns;

// The tutor's hint: its text for the info line and the turn it names, drawn on the board (a
// drop has no `from`: -1, -1).
struct Hint {
    std::string text;
    Vec2i from{-1, -1};
    Vec2i to{-1, -1};
};

// What a computer player asks of the game it plays in: the live-table queries of the first
// generation, the game's board view and recent turns for the search, and the operations that
// carry out a move or show a tip. The game controller implements it; the names are its own.
class AIHost {
  public:
    virtual ~AIHost() = default;

    // Live table. Where a piece stands ({-1, -1} and tier -1 for one not on the table).
    virtual Vec3i PositionOf(const Piece* piece) const = 0;
    Vec2i SquareOf(const Piece* piece) const {
        const Vec3i p = PositionOf(piece);
        return {p.x, p.y};
    }
    int TierOf(const Piece* piece) const { return PositionOf(piece).z; }
    virtual Piece* GetPiece(Vec2i pos) const = 0;
    virtual Piece* GetSubpiece(const Piece* piece) const = 0;
    virtual std::vector<Piece*> GetStack(Vec2i pos) const = 0;
    virtual bool ValidatePiece(Vec2i pos) const = 0;
    virtual std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const = 0;
    virtual std::vector<Vec2i> GetAttackDirections(int currentPlayer, Vec2i pos) const = 0;
    virtual int GetPositionAttacks(int currentPlayer, Vec2i pos) const = 0;
    virtual bool IsPieceAttacked(int currentPlayer, Vec2i pos) const = 0;
    virtual std::vector<Vec2i> CalculateMoves(const Piece* piece) const = 0;

    // Reserve.
    virtual bool CanSpawn(int currentPlayer) const = 0;
    virtual std::vector<Piece*> GetSpawnablePieces(int currentPlayer) const = 0;
    virtual std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece) const = 0;
    // Takes a piece of that type out of the side's reserve; null when none is left.
    virtual Piece* GetSpawnablePieceByType(int currentPlayer, int type) = 0;
    // Puts a piece taken out by GetSpawnablePieceByType back into its reserve.
    virtual void CancelSpawn(Piece* piece) = 0;

    // Performs a move, capture, stack or spawn as the side to move's turn; false when refused.
    virtual bool MovePiece(Piece* piece, Vec2i pos, bool skipAnim) = 0;

    // The search's inputs: the game's board view and up to RECENT_TURNS recent turns, newest
    // at the back.
    virtual const BoardView& GetBoard() const = 0;
    virtual std::vector<PlayerTurns> GetLastMoves() const = 0;

    // The tutor's hint: its text on the info line and its turn on the board.
    virtual void ShowHint(const Hint& hint) = 0;
};

}  // namespace stackmate
