#pragma once

#include <string>

namespace stackmate {

// What `stackmate --mode online` was asked: the search it starts from the menu's online panel.
struct OnlineLaunch {
    std::string room;      // a private room to open or join
    std::string spectate;  // a private room to watch
    std::string server;    // the server address; empty: the stored preference
};

// False, with the reason, when the options do not go together (or not without `online`).
bool CheckOnlineLaunch(const OnlineLaunch& launch, bool online, std::string& error);
// The server of this run's online games (the online panel's too), when one was given.
void UseServer(const OnlineLaunch& launch);
// With the menu loaded on its online panel: fills the room field and starts the search as the
// panel's buttons do (a quick match, the private room, or watching it).
void LaunchOnline(const OnlineLaunch& launch);

}  // namespace stackmate
