#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "settings/game_modes.h"

namespace stackmate::platform::sdl::test {

// Called by a screen's walk after each thing the screen shows, with its name.
using CheckState = std::function<void(const std::string& state)>;

// A screen of the game: how it is loaded (in the language already chosen) and a walk through
// everything it can show.
struct Screen {
    std::string name;
    std::function<void(Engine&)> load;
    std::function<void(Scene&, const CheckState&)> walk;
};

// The game scene of a mode, with a long player's name: its HUD with every line it writes, the
// pause menu, every game end and the game's dialogs; in the tutorial also every tip of the
// tutorial and the puzzles in the tip box.
Screen GameScreen(GAME_TYPE mode);
// The main menu: every panel with every value of its controls, every rules page, the swipe hint,
// the console and every message dialog.
Screen MenuScreen();
// The same, started in English with the language then chosen from the menu's list.
Screen MenuScreenAfterChoosing();
// The appearance screen on each of its categories.
Screen CustomiseScreen();

}  // namespace stackmate::platform::sdl::test
