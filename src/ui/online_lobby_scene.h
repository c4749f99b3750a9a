#pragma once

#include <string>

#include "platform/engine.h"

namespace stackmate {

// How the game program enters online play until the main menu's online panel exists.
struct OnlineLaunch {
    std::string room;      // a private room to open or join
    std::string spectate;  // a private room to watch
    std::string server;    // the server address; empty: the stored preference
};

// Sets the process-wide objects up, registers the game scene and a lobby scene in the menu's
// place (a title and the message dialog, where the search and its outcome are shown), loads
// the lobby and starts the search: a quick match, the private room or watching it. A match
// found loads the game scene.
void StartOnlineMatch(platform::Engine& engine, const OnlineLaunch& launch);

}  // namespace stackmate
