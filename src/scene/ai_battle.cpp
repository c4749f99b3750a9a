/*
 * Steers a computer-against-computer game by passing button presses on to the controller; autoPlay
 * decides whether moves run on or wait for a single step.
 */
#include "scene/ai_battle.h"

#include "game/game_controller.h"
#include "platform/engine.h"

namespace stackmate {

namespace {

void KeepAwake(bool on) {
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device)
        platform::Engine::Get().device->SetKeepAwake(on);
}

}  // namespace

void AIBattle::SetAutoPlay() {
    autoPlay = !autoPlay;
    if (BUTTON_PlayPause != nullptr) {
        if (!BUTTON_PlayPause->image) BUTTON_PlayPause->image.emplace();
        BUTTON_PlayPause->image->picture = autoPlay ? SPRITE_Pause : SPRITE_Play;
    }
    KeepAwake(autoPlay);
    // The flag is already flipped here, so starting asks for the first move at once and pausing
    // asks for none.
    if (autoPlay && controller != nullptr) controller->AIBATTLE_MakeMove();
}

void AIBattle::NextMove() {
    if (!autoPlay && controller != nullptr) controller->AIBATTLE_MakeMove();
}

void AIBattle::Undo() {
    if (controller != nullptr) controller->UndoButton();
}

void AIBattle::SetActive(bool active) {
    if (panel != nullptr) panel->active = active;
}

}  // namespace stackmate
