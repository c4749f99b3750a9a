/*
 * Starts online play without a menu: it applies the stored preferences, registers a lobby and the
 * game scene, and begins a search. Building the lobby hands its dialog to Multiplayer, and the
 * dialog's answers go back there through a listener. When Multiplayer calls startGameFromMenu, the
 * game scene replaces the lobby.
 */
#include "ui/online_lobby_scene.h"

#include "game/game_manager.h"
#include "online/multiplayer.h"
#include "platform/input.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "settings/sound_manager.h"
#include "ui/game_scene_builder.h"
#include "ui/game_scene_nodes.h"
#include "ui/label_dialog.h"

namespace stackmate {

namespace {

constexpr int LOBBY_SCENE = 0;
constexpr platform::Color TITLE_COLOR{0.95f, 0.95f, 0.95f, 1};

void BuildLobbyScene(platform::Scene& scene) {
    const platform::Vec2 size = platform::PointerInput::kCanvasSize;
    platform::Node* canvas = scene.root.AddChild("Canvas");
    canvas->space = platform::Space::Screen;
    platform::Node* title = AddLabel(canvas, "TEXT_Title", {size.x / 2, size.y * 0.8f, 0},
                                     {size.x, 60}, 40, TITLE_COLOR);
    title->label->text = "Stackmate";
    LabelDialog& dialog = canvas->Attach<LabelDialog>(canvas);
    Multiplayer& online = Multiplayer::Create();
    // Each build of the lobby points Multiplayer at the new canvas's dialog.
    online.dialog = &dialog;
    // The menu's answers: cancelling a search leaves it; the community link opens.
    dialog.SetListener([&online](int id, bool response, const std::string&) {
        online.OnDialogResponse(id, response, false, {});
    });
}

}  // namespace

void StartOnlineMatch(platform::Engine& engine, const OnlineLaunch& launch) {
    // Preferences are initialised before the language and sound values are read from them.
    Preferences::Init();
    Language::Create().LoadLanguage(engine.preferences->GetInt(Preferences::KEY_LANGUAGE));
    SoundManager& sound = SoundManager::Create();
    sound.EnableSFX(engine.preferences->GetInt(Preferences::KEY_ENABLE_SFX) > 0);
    sound.SetSFXVolume(engine.preferences->GetFloat(Preferences::KEY_VOLUME_SFX));
    GameSettings& settings = GameSettings::Create();
    settings.SetGameMode(ONLINE);
    settings.formationType = 0;
    settings.tiles = settings.gameType == 1 ? 8 : 9;

    Multiplayer& online = Multiplayer::Create();
    online.serverAddress = launch.server;
    // The callback outlives this function and holds the engine by reference, so the engine must
    // live as long as it can be called. Mode and board size are set again because gameType may
    // have changed since the search began: type 1 gives 8 tiles, every other type 9.
    online.startGameFromMenu = [&engine] {
        GameSettings::instance->SetGameMode(ONLINE);
        GameSettings::instance->tiles = GameSettings::instance->gameType == 1 ? 8 : 9;
        engine.scenes.LoadScene(GAME_SCENE);
    };
    RegisterGameScene(engine.scenes);
    engine.scenes.Register(LOBBY_SCENE, BuildLobbyScene);
    // The lobby is loaded before the search starts because BuildLobbyScene is what sets
    // online.dialog.
    engine.scenes.LoadSceneNow(LOBBY_SCENE);

    if (!launch.spectate.empty()) {
        online.roomName = launch.spectate;
        online.Spectate();
    } else {
        online.roomName = launch.room;
        online.QuickMatch(!launch.room.empty());
    }
}

}  // namespace stackmate
