#pragma once

#include <array>
#include <string>

#include "game/game_scene.h"

namespace stackmate {

class GameManager;
class MENU_PieceSpawner;
class Table;
class UserInterface;
class Views;

// The scene's parts the game controller plays with: the board, both reserve menus, the HUD
// and the views (any may be absent).
struct SceneParts {
    Table* table = nullptr;
    std::array<MENU_PieceSpawner*, 2> menus{};
    UserInterface* hud = nullptr;
    Views* views = nullptr;
};

// The game scene as its controller asks it, answered by the scene's parts.
class SceneLink : public GameScene {
  public:
    explicit SceneLink(const SceneParts& parts) : parts_(parts) {}

    std::string PlayerName(int side) const override;
    bool SecondSideView() const override;
    Piece* HeldReservePiece() const override;
    void ReleaseReservePiece() override;
    void SetCamera() override;
    void SetBoard() override;
    void SetSkins() override;
    void GameCustomisations() override;
    void TurnFarSideControls() override;
    void BlockInput() override;
    void LeaveToMainMenu() override;

  private:
    SceneParts parts_;
};

// Connects the controller to the scene's parts: each part hears of every change, and the
// controller asks the parts what only the scene knows.
void ConnectScene(GameManager& game, const SceneParts& parts);

}  // namespace stackmate
