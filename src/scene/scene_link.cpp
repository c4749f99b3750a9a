/*
 * Passes the controller's questions and commands on to the table, menus, HUD and views, and signs
 * those parts up as observers. An absent part makes a command do nothing and a question return an
 * empty string, false or null.
 */
#include "scene/scene_link.h"

#include <memory>

#include "game/game_manager.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "scene/views.h"

namespace stackmate {

std::string SceneLink::PlayerName(int side) const {
    return parts_.hud != nullptr ? parts_.hud->GetPlayerName(side) : std::string();
}

bool SceneLink::SecondSideView() const {
    // The views object's pose is current while it turns the pieces.
    return parts_.views != nullptr && parts_.views->view2;
}

// May return a piece that already stands on the board, since only the selection is checked;
// ReleaseReservePiece acts only while the piece is unplaced.
Piece* SceneLink::HeldReservePiece() const {
    const Table* table = parts_.table;
    return table != nullptr && table->selectedFromReserve ? table->selected : nullptr;
}

void SceneLink::ReleaseReservePiece() {
    if (parts_.table != nullptr) parts_.table->ReleaseReservePiece();
}

void SceneLink::SetCamera() {
    if (parts_.views != nullptr) parts_.views->SetCamera();
}

void SceneLink::SetBoard() {
    if (parts_.views != nullptr) parts_.views->SetBoard();
}

void SceneLink::SetSkins() {
    if (parts_.views != nullptr) parts_.views->SetSkins();
}

void SceneLink::GameCustomisations() {
    if (parts_.views != nullptr) parts_.views->GameCustomisations();
}

// The turn is added to the current rotation, so a second call brings the menu panel back round.
void SceneLink::TurnFarSideControls() {
    MENU_PieceSpawner* farMenu = parts_.menus[1];
    if (farMenu != nullptr && farMenu->panel != nullptr) farMenu->panel->localRotation += 180;
    if (parts_.hud != nullptr) parts_.hud->RotateInfo();
}

void SceneLink::BlockInput() {
    if (parts_.hud != nullptr && parts_.hud->coll != nullptr) parts_.hud->coll->active = true;
}

void SceneLink::LeaveToMainMenu() {
    if (parts_.hud != nullptr) parts_.hud->MainMenu();
}

// Observers are added in the array's order, absent ones skipped. The link copies only the
// pointers, so the parts must outlive their use by the game.
void ConnectScene(GameManager& game, const SceneParts& parts) {
    GameObserver* observers[] = {parts.hud, parts.table, parts.menus[0], parts.menus[1],
                                 parts.views};
    for (GameObserver* observer : observers)
        if (observer != nullptr) game.AddObserver(*observer);
    game.ConnectScene(std::make_unique<SceneLink>(parts));
}

}  // namespace stackmate
