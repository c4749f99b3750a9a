/*
 * Checks the options for online play and starts the requested search through the start menu, using
 * its room field and methods. CheckOnlineLaunch should run first, as LaunchOnline does not repeat
 * its tests.
 */
#include "ui/online_launch.h"

#include "online/multiplayer.h"
#include "online/online_settings.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"

namespace stackmate {

// The reason is written only on failure. A server address is accepted without online mode, but its
// form is still checked.
bool CheckOnlineLaunch(const OnlineLaunch& launch, bool online, std::string& error) {
    if (!online && (!launch.room.empty() || !launch.spectate.empty())) {
        error = "--room and --spectate need --mode online";
        return false;
    }
    if (!launch.room.empty() && !launch.spectate.empty()) {
        error = "--room and --spectate exclude each other";
        return false;
    }
    if (!launch.server.empty() && !online::IsServerAddress(launch.server)) {
        error = "--server needs a ws://HOST:PORT address, not \"" + launch.server + "\"";
        return false;
    }
    return true;
}

void UseServer(const OnlineLaunch& launch) {
    if (!launch.server.empty()) Multiplayer::Create().serverAddress = launch.server;
}

void LaunchOnline(const OnlineLaunch& launch) {
    StartMenu* menu = StartMenu::instance;
    if (menu == nullptr) return;
    UseServer(launch);
    // Both kinds of room share one field, which must be filled before the search starts.
    const std::string& room = launch.spectate.empty() ? launch.room : launch.spectate;
    if (menu->INPUTTEXT_Room != nullptr) menu->INPUTTEXT_Room->SetText(room);
    if (!launch.spectate.empty())
        menu->Spectate();
    else
        menu->QuickMatch(!launch.room.empty());
}

}  // namespace stackmate
