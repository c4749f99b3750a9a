#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/scene.h"

namespace stackmate {

class StartMenu;

// The index of the main menu's scene.
inline constexpr int MENU_SCENE = 0;

// Builds the main menu into a scene (every panel, the message dialog, the console) and starts
// it. Null when another menu is alive.
StartMenu* BuildMenuScene(platform::Scene& scene);
// Registers the menu (scene 0), the game (scene 1) and the appearance screen (scene 2).
void RegisterScenes(platform::SceneLoader& loader);

// What the program starts on: the menu, optionally on one panel or with one message dialog
// (screenshots), or a game of one mode straight away.
struct StartOptions {
    int panel = -1;          // a StartMenu panel index
    int rulesPage = 0;       // the rules page shown with the rules panel
    int dialog = -1;         // a StartMenu::DIALOG_ID
    int gameMode = -1;       // a GAME_TYPE: skip the menu
    int difficulty = -1;     // the computer's level of that game (Master included); -1: as stored
    bool autoPlay = false;   // with an AI battle: running from the start
    bool customise = false;  // the appearance screen instead of the menu
    // A replay file reviewed at once (`review`), else a position file on the analysis board.
    std::string studyFile;
    bool review = false;
};
// The panel names of `--panel`: main, online, computer, players, battle, settings, audio,
// language, rules, rules-piece, formations, replays, puzzles, custom-puzzles, trainer, agreement,
// and customise (the appearance screen).
bool ParsePanel(std::string_view name, StartOptions& options);
// The names, for messages.
std::string PanelNames();

// The process-wide objects (preferences laid out, language, sound, settings, frame-rate
// governor), the scenes registered, and the first scene loaded as `options` say.
void StartProgram(platform::Engine& engine, const StartOptions& options);

}  // namespace stackmate
