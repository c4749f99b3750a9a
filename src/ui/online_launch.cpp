#include "ui/online_launch.h"

#include "online/multiplayer.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"

namespace stackmate {

bool CheckOnlineLaunch(const OnlineLaunch& launch, bool online, std::string& error) {
    if (!online && (!launch.room.empty() || !launch.spectate.empty() || !launch.server.empty())) {
        error = "--room, --spectate and --server need --mode online";
        return false;
    }
    if (!launch.room.empty() && !launch.spectate.empty()) {
        error = "--room and --spectate exclude each other";
        return false;
    }
    if (!launch.server.empty() &&
        (launch.server.rfind("ws://", 0) != 0 || launch.server.size() < 6)) {
        error = "--server needs a ws://HOST:PORT address, not \"" + launch.server + "\"";
        return false;
    }
    return true;
}

void LaunchOnline(const OnlineLaunch& launch) {
    StartMenu* menu = StartMenu::instance;
    if (menu == nullptr) return;
    if (!launch.server.empty()) Multiplayer::Create().serverAddress = launch.server;
    const std::string& room = launch.spectate.empty() ? launch.room : launch.spectate;
    if (menu->INPUTTEXT_Room != nullptr) menu->INPUTTEXT_Room->SetText(room);
    if (!launch.spectate.empty())
        menu->Spectate();
    else
        menu->QuickMatch(!launch.room.empty());
}

}  // namespace stackmate
