/*
 * Adds a game controller to a scene without any display, and registers that builder with the scene
 * loader.
 */
#include "online/headless_game_scene.h"

#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/game_scene.h"
#include "online/multiplayer.h"

namespace stackmate {

GameManager* BuildHeadlessGameScene(platform::Scene& scene) {
    GameManager& game = scene.root.AddChild("GameManager")->Attach<GameManager>();
    if (game.IsInert() || !LoadGameData(game)) return nullptr;
    // The online client and its dialog are handed over before Start, so that the controller
    // already has them when it starts.
    if (Multiplayer* online = Multiplayer::instance) {
        game.SetOnlineMatch(online);
        game.SetMessageDialog(online->dialog);
    }
    game.Start();
    return &game;
}

void RegisterHeadlessGameScene(platform::SceneLoader& loader) {
    loader.Register(GAME_SCENE, [](platform::Scene& scene) { BuildHeadlessGameScene(scene); });
}

}  // namespace stackmate
