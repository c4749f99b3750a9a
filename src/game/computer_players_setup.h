#pragma once

#include "ai/ai2.h"
#include "ai/master/master_player.h"
#include "game/ai_players.h"
#include "platform/node.h"

namespace stackmate {

class GameManager;

// The game scene's computer player, which the controller uses for its computer sides and as the
// tutor: a second-generation player for the three generations' difficulties (0 plays the first
// generation, higher ones the search) and the Master player for the Master difficulty, both with
// the controller as their host. The hint comes from the Master player when the settings of the
// next game choose it. Master searches on a worker thread, so frames go on while it thinks.
class ComputerPlayers : public platform::Node::Attachment, public ComputerPlayer {
  public:
    explicit ComputerPlayers(GameManager& game);

    GameManagerAIHost host;
    AI2 ai;
    master::MasterPlayer master;

    void SetTiles(int tiles) override;
    void SetPlayer(int currentPlayer) override;
    void SetAttackedPieces(std::vector<Piece*> pieces) override;
    void SetMovablePieces(std::vector<Piece*> pieces) override;
    void SetMovableEnemyPieces(std::vector<Piece*> pieces) override;
    void SetAttackedEnemyPieces(std::vector<Piece*> pieces) override;
    void SetTrades(const AttackTrades& trades) override;
    void SetKingsPosition(Vec2i white, Vec2i black) override;
    // `level` is the controller's difficulty + 1 (999 for the tutor).
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
    void StopMove() override;
    void OnUndo(Vec2i pos) override;
    void ResetTip() override;
};

// Creates the scene's computer player on a child "CPU" of `parent` (so it lives as long as the
// scene) and makes it the controller's scene computer player. Call it before the controller
// starts: the game's setup then gives it the computer sides of VERSUS_AI and AI_BATTLE and,
// with hints on, the tutor.
ComputerPlayers& InstallComputerPlayers(GameManager& game, platform::Node& parent);

}  // namespace stackmate
