/*
 * Links the game controller to what displays it: view changes go out as observer notifications,
 * while camera, board, skin and customisation requests go straight to the views object and do
 * nothing when there is none. The closing queries read other objects' current state.
 */
#include "game/ai_battle.h"
#include "game/game_manager.h"
#include "game/views.h"

namespace stackmate {

void GameManager::ChangeView(int currentPlayer, VIEW_TYPE view) {
    Notify(&GameObserver::OnViewChanged, currentPlayer, view);
}

void GameManager::GRID_OnChangeView(int currentPlayer) {
    Notify(&GameObserver::OnGridTurned, currentPlayer);
}

void GameManager::SetCamera() {
    if (views != nullptr) views->SetCamera();
}

void GameManager::SetBoard() {
    if (views != nullptr) views->SetBoard();
}

void GameManager::SetSkins() {
    if (views != nullptr) views->SetSkins();
}

void GameManager::GameCustomisations() {
    if (views != nullptr) views->GameCustomisations();
}

bool GameManager::SecondSideView() const {
    // The views object's pose is current while it turns the pieces.
    return views != nullptr && views->view2;
}

bool GameManager::BattleAutoPlay() const {
    return aiBattle != nullptr && aiBattle->autoPlay;
}

// Without a replay the answer is false.
bool GameManager::IsAutoPlay() const {
    return replay != nullptr && replay->IsAutoPlay();
}

}  // namespace stackmate
