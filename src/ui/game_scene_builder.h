#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "settings/game_modes.h"

namespace stackmate {

class GameManager;

// The index of the game scene.
inline constexpr int GAME_SCENE = 1;

// Builds the game scene from the settings of the next game: the controller with both sides'
// piece sets in the unplaced container and the move patterns, the board, the reserve menus,
// the markers, the coordinate labels, the HUD and the camera; then starts the game. The
// controller is null when the authored data cannot be read (the error is logged) or when
// another game controller is alive. `beforeStart` runs once everything is connected, just
// before the game starts (the command-line tool points the replay or puzzle at its file).
GameManager* BuildGameScene(platform::Scene& scene,
                            const std::function<void(GameManager&)>& beforeStart = {});
// Registers BuildGameScene as the builder of the game scene.
void RegisterGameScene(platform::SceneLoader& loader);
// What the game program starts: the mode; the puzzle or replay name (a puzzle defaults to the
// first one); and whether the mode's save slot is resumed (a new game when there is none).
struct GameStart {
    GAME_TYPE mode = VERSUS_PLAYER;
    std::string name;
    bool resume = false;
};
// Starts a game straight away (the stored preferences laid out, the settings of the next game
// made): the entry of the game program until the main menu exists.
void StartGameScene(platform::Engine& engine, const GameStart& start);

}  // namespace stackmate
