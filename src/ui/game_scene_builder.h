#pragma once

#include <functional>
#include <string>

#include "game/game_scene.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "settings/game_modes.h"

namespace stackmate {

class GameManager;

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
// Starts a game of `mode` straight away, the main menu registered for the way back (the
// program's `--mode`, tests and screenshots). `autoPlay` starts an AI battle running, as
// pressing play once does.
void StartGameScene(platform::Engine& engine, GAME_TYPE mode, bool autoPlay = false);
// Sets the loaded AI battle running, as pressing play once does; nothing in other modes.
void StartBattleAutoPlay();

}  // namespace stackmate
