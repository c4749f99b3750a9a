#pragma once

#include "platform/scene.h"

namespace stackmate {

class GameManager;

// The game scene of a client without a window (an online bot): the game controller alone, with
// the authored data, playing through the process-wide online client and showing the match's
// dialogs in the client's dialog. Nothing of the scene's display is built. Null when the data
// cannot be read or another game controller is alive.
GameManager* BuildHeadlessGameScene(platform::Scene& scene);
// Registers BuildHeadlessGameScene as the builder of the game scene.
void RegisterHeadlessGameScene(platform::SceneLoader& loader);

}  // namespace stackmate
