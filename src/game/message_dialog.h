#pragma once

#include <functional>
#include <string>

namespace stackmate {

// The message dialog of a scene as the game and the online client call it: one numbered
// dialog at a time with up to two buttons and a busy indicator; a request while another is
// open is ignored. Its answers go to the listener of the scene (the HUD's or the menu's
// handler), by dialog id.
class MessageDialog {
  public:
    using Listener = std::function<void(int id, bool response, const std::string& inputtext)>;
    virtual ~MessageDialog() = default;
    // Empty button labels hide the button.
    virtual void ShowDialog(int id, const std::string& message, const std::string& accept,
                            const std::string& decline, bool load, bool useInput) = 0;
    // Closes the open dialog, answering `confirm` to the listener.
    virtual void Response(bool confirm) = 0;
    // The open dialog's id; -1 when none is open.
    virtual int DialogID() const = 0;
    virtual void SetListener(Listener listener) = 0;
};

// Dialog ids of the online match.
inline constexpr int DIALOG_SEARCHING = 3;
inline constexpr int DIALOG_NO_OPPONENT = 5;
inline constexpr int DIALOG_DISCONNECTED = 6;
inline constexpr int DIALOG_RECONNECTING = 7;
inline constexpr int DIALOG_SERVER_OFFLINE = 69;
inline constexpr int DIALOG_UPDATE = 70;
inline constexpr int DIALOG_INFO = 99;
inline constexpr int DIALOG_ROOM_ERROR = 666;
inline constexpr int DIALOG_RESTARTING = 999;

// Dialog ids of the game's writes: a save that failed (OK), one that failed as the window was
// being closed (quit without saving, or stay) and one as the player left for the main menu
// (leave without saving, or stay).
inline constexpr int DIALOG_SAVE_FAILED = 103;
inline constexpr int DIALOG_SAVE_FAILED_QUIT = 104;
inline constexpr int DIALOG_SAVE_FAILED_LEAVE = 105;

}  // namespace stackmate
