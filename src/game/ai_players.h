#pragma once

#include "ai/ai.h"
#include "ai/ai_host.h"
#include "game/computer_player.h"

namespace stackmate {

class GameManager;

// The game controller as the computer players' host: live-table queries, the reserve, the
// board view and the single move entry.
class GameManagerAIHost : public AIHost {
  public:
    explicit GameManagerAIHost(GameManager& game) : game_(game) {}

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
    void ShowMessage(const std::string& text) override;

  private:
    GameManager& game_;
};

// A computer player of the AI family seen through the controller's interface.
class AIComputerPlayer : public ComputerPlayer {
  public:
    explicit AIComputerPlayer(AI& ai) : ai_(ai) {}

    void SetTiles(int tiles) override { ai_.SetTiles(tiles); }
    void SetPlayer(int currentPlayer) override { ai_.SetPlayer(currentPlayer); }
    void SetAttackedPieces(std::vector<Piece*> p) override { ai_.SetAttackedPieces(std::move(p)); }
    void SetMovablePieces(std::vector<Piece*> p) override { ai_.SetMovablePieces(std::move(p)); }
    void SetMovableEnemyPieces(std::vector<Piece*> p) override {
        ai_.SetMovableEnemyPieces(std::move(p));
    }
    void SetAttackedEnemyPieces(std::vector<Piece*> p) override {
        ai_.SetAttackedEnemyPieces(std::move(p));
    }
    void SetTrades(const AttackTrades& trades) override { ai_.SetTrades(trades); }
    void SetKingsPosition(Vec2i white, Vec2i black) override { ai_.SetKingsPosition(white, black); }
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override {
        return ai_.MakeMove(currentPlayer, placePieces, tutor, level);
    }
    void StopMove() override { ai_.StopMove(); }
    void OnUndo(Vec2i pos) override { ai_.OnUndo(pos); }
    void ResetTip() override { ai_.ResetTip(); }

  private:
    AI& ai_;
};

}  // namespace stackmate
