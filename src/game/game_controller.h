#pragma once

#include <optional>
#include <vector>

#include "rules/piece.h"
#include "rules/refusal.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

// A move being animated: the piece that travels from its cell to the landing cell, and how far
// it has come (0 to 1). `step` counts the animation's frames, so a reader applies each frame
// once.
struct PieceTravel {
    const Piece* piece = nullptr;
    Vec3i from;
    Vec3i to;
    float progress = 0;
    int step = 0;
};

// What the board, the reserve menus, the views and the HUD need from the game controller.
// The game's controller answers through an adapter; tests answer with a small fake.
class GameController {
  public:
    virtual ~GameController() = default;

    virtual GAME_STATE State() const = 0;
    virtual GAME_TYPE Mode() const = 0;
    virtual int Player() const = 0;  // the side to move
    virtual int Tiles() const = 0;

    // The live table: the top piece of a square (null when empty or off the board) and the
    // tower from tier 0 up.
    virtual Piece* GetPiece(Vec2i square) const = 0;
    virtual std::vector<Piece*> GetStack(Vec2i square) const = 0;
    // Where a piece stands on the live table; nothing for a piece that is not on it.
    virtual std::optional<Vec3i> CellOf(const Piece* piece) const = 0;
    // The move being animated; null when none is.
    virtual const PieceTravel* Travel() const = 0;
    // The camera stands in player 1's pose (pieces are drawn with that pose's offsets).
    virtual bool SecondSideView() const = 0;
    // The piece stands in the board container (otherwise it was taken from a reserve).
    virtual bool IsOnBoard(const Piece* piece) const = 0;

    virtual bool CanMakeMove(int currentPlayer) const = 0;
    virtual bool CanSelect() const = 0;
    virtual bool CanDeselect(const Piece* selectedPiece) const = 0;
    virtual bool CanSpawn(int currentPlayer) const = 0;
    virtual std::vector<Vec2i> CalculateMoves(Piece* piece) = 0;
    virtual std::vector<Vec2i> CalculateSpawnPositions(Piece* piece) = 0;
    virtual Piece* SelectPiece(int currentPlayer, int element) = 0;
    virtual void CancelSpawn(Piece* piece) = 0;
    // Moves or drops the piece; whether the move was accepted (a refused one changes nothing).
    virtual bool MovePiece(Piece* piece, Vec2i newPos, bool skipAnim) = 0;
    // A move a person entered for a piece that is not the side to move's: while the other
    // side's move is animated and the piece's side moves next, it is kept and applied when the
    // animation ends, if still legal. False when it is not kept (nothing changes then).
    // Covers drops too: a reserve piece (left in its reserve) is taken out when it is applied.
    // Entered just after the animation ended (a drag that outlasted it), it is applied at once.
    virtual bool QueueMove(Piece* piece, Vec2i newPos) = 0;
    // A kept move may be entered for the piece now (QueueMove would keep one of its moves).
    // Online, while the opponent thinks, the local side keeps one move the same way (a
    // premove), played when the opponent's turn has arrived, if still legal.
    virtual bool CanQueueMove(const Piece* piece) const = 0;
    // Drops the kept move; false when none is kept.
    virtual bool CancelKeptMove() = 0;
    // The first reserve piece of a kind (PAWN .. GENERAL), left in the reserve; null when none.
    virtual Piece* PeekReservePiece(int side, int type) const = 0;
    // Why the rules refuse the piece's move (a board piece) or drop (a reserve piece) to
    // `target` now, naming the pieces and squares involved; with target {-1, -1}, why it has
    // no turn at all. Reason NONE when nothing refuses it.
    virtual Refusal WhyRefused(const Piece* piece, Vec2i target) const = 0;
    // The side to move's pieces that have a legal move.
    virtual std::vector<Piece*> GetMoves() const = 0;
    // Every piece in the board container and in the unplaced container.
    virtual std::vector<Piece*> BoardPieces() const = 0;
    virtual std::vector<Piece*> UnplacedPieces() const = 0;
    // A piece's rotation about the view axis in degrees: 0 resting, 180 drawn for the far side.
    virtual float PieceRotation(const Piece* piece) const = 0;
    virtual void SetPieceRotation(const Piece* piece, float degrees) = 0;

    virtual bool IsAutoPlay() const = 0;  // a replay plays by itself
    virtual bool IsPieceMoving() const = 0;
    virtual bool CanPause() const = 0;

    virtual void AIBATTLE_MakeMove() = 0;
    virtual void UndoButton() = 0;
    virtual void ShowMenu(bool show) = 0;
    virtual void Restart(bool keepFormations) = 0;
    virtual void MainMenu(bool save) = 0;
};

}  // namespace stackmate
