#pragma once

#include <array>
#include <vector>

#include "game/game_observer.h"
#include "platform/node.h"
#include "rules/piece.h"
#include "settings/game_modes.h"

namespace stackmate {

class GameController;
class MENU_PieceSpawner;
class PieceNodes;
class Table;
class UserInterface;

// How the board follows the side to move, and the board's appearance: board picture and size,
// piece pictures, reserve icons and marker looks.
class Views : public platform::Node::Attachment, public GameObserver {
  public:
    // ----- GameObserver -----
    void OnViewChanged(int side, VIEW_TYPE view) override { ChangeView(side, view); }
    void OnGridTurned(int side) override { GRID_OnChangeView(side); }

    GameController* controller = nullptr;
    UserInterface* ui = nullptr;
    Table* table = nullptr;
    PieceNodes* pieceNodes = nullptr;
    std::array<MENU_PieceSpawner*, 2> menus{};
    platform::Node* grid = nullptr;   // the coordinate labels, one set per side
    platform::Node* board = nullptr;  // the board's picture
    bool showGrid = true;
    int tiles = 9;

    // The camera stands in player 1's pose: pieces are drawn with the turned view's offsets.
    // Set by ChangeView; the controller takes it over after every ChangeView.
    bool view2 = false;

    void ChangeView(int currentPlayer, VIEW_TYPE view);
    void GRID_OnChangeView(int currentPlayer);
    void SetCamera();
    void SetBoard();
    void SetSkins();
    void GameCustomisations();
    // Takes the coordinate labels out of the scene (the coordinates are switched off).
    void RemoveGrid();
    // A side's part that stands by its reserve (its captures, its sign): each side's node and
    // the two places, [0] at the bottom.
    struct SidePart {
        std::array<platform::Node*, 2> nodes{};
        std::array<platform::Vec3, 2> homes{};
    };
    // The places of the reserves, name panels and other side parts, [0] at the bottom (a new
    // layout): all move there at once, each side's where the camera's side puts it, and follow
    // the camera when it turns.
    void PlaceSides(const std::array<platform::Vec3, 2>& reserves,
                    const std::array<platform::Vec3, 2>& panels,
                    const std::vector<SidePart>& others = {});
    // The side whose reserve and name panel stand at the bottom.
    int BottomSide() const { return cameraSide_; }

  private:
    void TurnBoardPieces(int currentPlayer);
    void FaceMenus(int currentPlayer);
    // Takes the menus' and panels' first places, colours and turns (once).
    void TakeHomes();
    bool HasMenus() const;
    // Puts each side's parts where `currentPlayer` at the bottom has them; `restyle` also gives
    // the menus the colours and the panels the turns of their places.
    void MoveSides(int currentPlayer, bool restyle);
    int cameraSide_ = 0;
    platform::Node* PlayerPanel(int side) const;
    bool menuHomesTaken_ = false;
    std::array<platform::Vec3, 2> menuHomes_{};
    std::array<platform::Color, 2> menuColors_{};
    // The name panels' places (position and turn), taken with the menus' homes.
    std::array<platform::Vec3, 2> panelHomes_{};
    std::array<float, 2> panelTurns_{};
    std::vector<SidePart> sideParts_;
};

}  // namespace stackmate
