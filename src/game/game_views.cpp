/*
 * Hands view changes to the observers and look changes to the scene, and tells callers how the
 * game is being shown; without a scene the look calls do nothing.
 */
#include "game/game_manager.h"

namespace stackmate {

void GameManager::ChangeView(int currentPlayer, VIEW_TYPE view) {
    Notify(&GameObserver::OnViewChanged, currentPlayer, view);
}

void GameManager::GRID_OnChangeView(int currentPlayer) {
    Notify(&GameObserver::OnGridTurned, currentPlayer);
}

void GameManager::SetCamera() {
    if (scene_) scene_->SetCamera();
}

void GameManager::SetBoard() {
    if (scene_) scene_->SetBoard();
}

void GameManager::SetSkins() {
    if (scene_) scene_->SetSkins();
}

void GameManager::GameCustomisations() {
    if (scene_) scene_->GameCustomisations();
}

bool GameManager::SecondSideView() const {
    // With no scene this is false, the same answer as a camera outside player 1's pose.
    return scene_ && scene_->SecondSideView();
}

bool GameManager::BattleAutoPlay() const {
    return aiBattle != nullptr && aiBattle->IsAutoPlay();
}

bool GameManager::IsAutoPlay() const {
    return replay != nullptr && replay->IsAutoPlay();
}

}  // namespace stackmate
