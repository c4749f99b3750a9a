/*
 * Declares the adapter through which the computer players reach a GameManager by way of the AIHost
 * interface. It holds no game state of its own, so its answers come from the game it was built on.
 */
#pragma once

#include "ai/ai_host.h"

namespace stackmate {

// Enough here because the class holds only a reference; the calls need the full type, which the
// source file includes.
class GameManager;

// The game controller as the computer players' host: live-table queries, the reserve, the
// board view and the single move entry.
class GameManagerAIHost : public AIHost {
  public:
    explicit GameManagerAIHost(GameManager& game) : game_(game) {}

    Vec3i PositionOf(const Piece* piece) const override;
    Piece* GetPiece(Vec2i pos) const override;
    Piece* GetSubpiece(const Piece* piece) const override;
    std::vector<Piece*> GetStack(Vec2i pos) const override;
    bool ValidatePiece(Vec2i pos) const override;
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const override;
    std::vector<Vec2i> GetAttackDirections(int currentPlayer, Vec2i pos) const override;
    int GetPositionAttacks(int currentPlayer, Vec2i pos) const override;
    bool IsPieceAttacked(int currentPlayer, Vec2i pos) const override;
    std::vector<Vec2i> CalculateMoves(const Piece* piece) const override;
    bool CanSpawn(int currentPlayer) const override;
    std::vector<Piece*> GetSpawnablePieces(int currentPlayer) const override;
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece) const override;
    Piece* GetSpawnablePieceByType(int currentPlayer, int type) override;
    void CancelSpawn(Piece* piece) override;
    bool MovePiece(Piece* piece, Vec2i pos, bool skipAnim) override;
    const BoardView& GetBoard() const override;
    std::vector<PlayerTurns> GetLastMoves() const override;
    void ShowHint(const Hint& hint) override;

  private:
    // Not owned: the game must outlive this host. The const methods can still call non-const ones
    // on it, since const does not reach through a reference.
    GameManager& game_;
};

}  // namespace stackmate
