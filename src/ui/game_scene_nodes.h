#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/scene.h"
#include "ui/hud_widgets.h"

namespace stackmate {

class AIBattle;
class CapturedPieces;
class CheckMarker;
class HintArrow;
class PastPositionView;
class GameController;
class GameObserver;
class MoveList;
class TurnStatusView;
class MENU_PieceSpawner;
class PieceNodes;
class Table;
class UserInterface;
class Views;

// The objects of the game scene apart from the controller: the board with its touch area,
// the piece nodes, the marker pools, the coordinate labels, both reserve menus, the HUD, the
// AI battle controls and the camera. The same for every backend.
struct GameSceneParts {
    platform::Node* world = nullptr;   // board, pieces, markers, coordinates (world space)
    platform::Node* canvas = nullptr;  // menus and HUD (screen space)
    platform::Node* board = nullptr;
    platform::Node* grid = nullptr;
    Table* table = nullptr;
    std::array<MENU_PieceSpawner*, 2> menus{};
    UserInterface* ui = nullptr;
    Views* views = nullptr;
    AIBattle* aiBattle = nullptr;
    PieceNodes* pieceNodes = nullptr;
    // What the game shows beside the board: the turns, each side's captures, the side to move
    // and a king in check. Each is drawn into the rectangle of its node and observes the game.
    MoveList* moveList = nullptr;
    std::array<CapturedPieces*, 2> captured{};
    std::array<TurnStatusView*, 2> turnStatus{};
    CheckMarker* checkMarker = nullptr;
    HintArrow* hintArrow = nullptr;        // the tutor's hint on the board
    PastPositionView* pastView = nullptr;  // a turn picked in the list shows its position
    // Those observers, for the controller to tell.
    std::array<GameObserver*, 8> GameViews() const;
};

// Builds the nodes for a board of `tiles` squares (the coordinate labels are made for 9 and
// adapted by the views).
GameSceneParts BuildGameSceneNodes(platform::Scene& scene, int tiles);
// Gives every part the controller it reports to, connects the buttons and starts the parts
// (the HUD takes the camera poses, the menus their buttons, the pieces follow every frame).
// `hint` is what the HUD's hint button does (asks the tutor); without one there is no button.
void ConnectGameController(GameSceneParts& parts, GameController* controller,
                           std::function<void()> hint = {});

// Canvas layout of the reserve menus: button size and the rows' heights for each side.
inline constexpr float RESERVE_BUTTON_SIZE = 50;

}  // namespace stackmate
