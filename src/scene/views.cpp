/*
 * Turns the pieces, menus, name panels and coordinate labels towards the side to move, and gives
 * them the looks stored in the preferences. ChangeView picks by view type what turns: side parts
 * go through FaceMenus and MoveSides, pieces through the controller and a sync of their nodes. The
 * places of menus and panels are taken once, before anything has moved, and each later move picks
 * from these homes by side, so repeated turns do not add up.
 */
#include "scene/views.h"

#include <string>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "scene/board_space.h"
#include "scene/looks.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "scene/user_interface.h"

namespace stackmate {

using platform::Engine;
using platform::Node;

namespace {

// The fallback also serves when there is no engine or it has no preferences, so the looks can be
// set without either.
int StoredInt(const char* key, int fallback) {
    if (!Engine::HasCurrent() || !Engine::Get().preferences) return fallback;
    return Engine::Get().preferences->GetInt(key, fallback);
}

}  // namespace

void Views::ChangeView(int currentPlayer, VIEW_TYPE view) {
    // Nothing turns in the normal view (nor for a view type the game does not know).
    if (view <= NORMAL || view > SWITCH_CAMERA) return;
    // Worked out again on each turning view, so SWITCH_PIECE clears it, as does a camera turn to
    // side 0. The early return above leaves the last value standing.
    view2 = view == SWITCH_CAMERA && currentPlayer == 1;
    if (controller != nullptr && controller->Mode() == VERSUS_PLAYER && view != SWITCH_CAMERA &&
        ui != nullptr)
        ui->RotateTips(currentPlayer);
    if (view == SWITCH_CAMERA) {
        if (ui != nullptr) ui->ChangeCamera(currentPlayer);
        // The menus and the colours of the name lines follow the camera; a second turn to the
        // same side (the first free move follows the last placement) changes nothing.
        if (currentPlayer != cameraSide_) {
            // cameraSide_ starts at 0, so a first camera turn to side 0 skips this block. It is
            // updated last: BottomSide() still gives the old side while OnCameraChanged runs.
            FaceMenus(currentPlayer);
            if (ui != nullptr) ui->OnCameraChanged();
            cameraSide_ = currentPlayer;
        }
        // Outside the check above, so pieces placed since the last turn are rotated even when the
        // camera's side stays the same.
        TurnBoardPieces(currentPlayer);
    } else if (view == SWITCH_PIECE) {
        TurnBoardPieces(currentPlayer);
    }
    if ((view == SWITCH_CAMERA || view == SWITCH_PIECE) && showGrid)
        GRID_OnChangeView(currentPlayer);
}

// The angle comes from the side alone, 0 degrees for side 0 and 180 for side 1, and is not added
// to an earlier one.
void Views::TurnBoardPieces(int currentPlayer) {
    if (controller == nullptr) return;
    for (Piece* piece : controller->BoardPieces())
        controller->SetPieceRotation(piece, 180.0f * currentPlayer);
    // The nodes draw every piece from its cell with the pose's offsets (`view2`).
    if (pieceNodes != nullptr) pieceNodes->Sync();
}

Node* Views::PlayerPanel(int side) const {
    return ui != nullptr ? ui->playerPanels[side] : nullptr;
}

// Callers check HasMenus first, since the menus are used here without a null test. It must run
// before the first move, while index 0 still means the bottom place.
void Views::TakeHomes() {
    if (menuHomesTaken_) return;
    for (int side = 0; side < 2; ++side) {
        menuHomes_[side] = menus[side]->panel->localPosition;
        menuColors_[side] = menus[side]->color;
        if (Node* panel = PlayerPanel(side)) {
            panelHomes_[side] = panel->localPosition;
            panelTurns_[side] = panel->localRotation;
        }
    }
    menuHomesTaken_ = true;
}

bool Views::HasMenus() const {
    return menus[0] != nullptr && menus[1] != nullptr && menus[0]->panel != nullptr &&
           menus[1]->panel != nullptr;
}

void Views::MoveSides(int currentPlayer, bool restyle) {
    // A player's name, clock and counter stay beside that player's reserve.
    for (int side = 0; side < 2; ++side) {
        // With currentPlayer 1, side 0 gets (0 + 1) % 2 = 1, the top place, and side 1 gets (1 +
        // 1) % 2 = 0, the bottom.
        const int home = (side + currentPlayer) % 2;
        menus[side]->panel->localPosition = menuHomes_[home];
        // Colours belong to the place, not to the player, so a menu takes on the colour of
        // wherever it lands.
        if (restyle) menus[side]->SetColor(menuColors_[home]);
        if (Node* panel = PlayerPanel(side)) {
            panel->localPosition = panelHomes_[home];
            if (restyle) panel->localRotation = panelTurns_[home];
        }
        for (const SidePart& part : sideParts_)
            if (part.nodes[side] != nullptr) part.nodes[side]->localPosition = part.homes[home];
    }
}

void Views::FaceMenus(int currentPlayer) {
    if (!HasMenus()) return;
    TakeHomes();
    MoveSides(currentPlayer, true);
}

// TakeHomes runs before the homes are overwritten: it saves the original colours and turns, and
// its flag keeps a later FaceMenus from replacing the new layout. Without both menus nothing is
// stored.
void Views::PlaceSides(const std::array<platform::Vec3, 2>& reserves,
                       const std::array<platform::Vec3, 2>& panels,
                       const std::vector<SidePart>& others) {
    if (!HasMenus()) return;
    TakeHomes();
    menuHomes_ = reserves;
    panelHomes_ = panels;
    sideParts_ = others;
    MoveSides(cameraSide_, false);
}

void Views::GRID_OnChangeView(int currentPlayer) {
    if (grid == nullptr) return;
    for (int side = 0; side < 2; ++side)
        if (Node* set = grid->Find(std::to_string(side))) set->active = side == currentPlayer;
}

void Views::SetCamera() {
    if (tiles == 9 || ui == nullptr) return;
    if (showGrid) ui->AdjustGrid(grid, tiles);
    ui->AdjustCamera(static_cast<float>(tiles));
}

void Views::SetBoard() {
    if (board == nullptr) return;
    const int look = StoredInt("TableMaterial", 0);
    platform::Material material;
    // A known look starts from an empty material, while any other number keeps the board's present
    // one and only the size is adjusted.
    if (look >= 0 && look < BOARD_LOOKS) {
        material.textures["_MainTex"] = BoardPictureId(look, tiles);
        if (!board->image) board->image.emplace();
        board->image->picture = BoardPictureId(look, tiles);
    } else if (board->material) {
        material = *board->material;
    }
    // The standard board keeps its look's own texture scales and place.
    if (tiles != 9) {
        const float size = static_cast<float>(tiles);
        // For 6 tiles the main scale is 6 / 9, about 0.67, the detail scale is 3, and the board is
        // centred on cell position (3, 3).
        material.floats["_MainTex_Scale"] = size / 9;
        material.floats["_DetailAlbedoMap_Scale"] = size * 0.5f;
        board->localPosition = BoardToWorld({size * 0.5f, size * 0.5f, 0});
        board->localScale = {size, size, 1};
    }
    board->material = material;
    if (grid != nullptr && look >= 0 && look < BOARD_LOOKS) {
        const platform::Color ink = CoordinateColor(look);
        grid->Visit([&ink](Node& node) {
            if (node.label) node.label->color = ink;
        });
    }
}

void Views::SetSkins() {
    const int skin = StoredInt("PieceSkin", 1);
    if (pieceNodes != nullptr) {
        pieceNodes->skin = skin;
        if (controller != nullptr)
            for (const Piece* piece : controller->UnplacedPieces()) {
                pieceNodes->Add(piece);
                pieceNodes->ApplySkin(piece);
            }
    }
    for (int side = 0; side < 2; ++side) {
        if (menus[side] == nullptr) continue;
        std::array<std::string, 12> icons;
        // Side 1's picture numbers lie 14 above side 0's: type 3 asks for 3 or 17, and both land
        // in icons[2].
        for (int type = 1; type <= 12; ++type)
            icons[type - 1] = PiecePictureId(skin, type + 14 * side);
        menus[side]->SetSprites(icons);
    }
    if (ui != nullptr) ui->SetPlayerTurnSkin(TurnMarkerPictureId(skin));
}

void Views::GameCustomisations() {
    SetBoard();
    if (table != nullptr) table->CustomiseMarkers();
    SetSkins();
}

void Views::RemoveGrid() {
    showGrid = false;
    if (grid == nullptr) return;
    // The pointer is cleared after Destroy because SetBoard and GRID_OnChangeView test it before
    // using the labels.
    grid->Destroy();
    grid = nullptr;
}

}  // namespace stackmate
