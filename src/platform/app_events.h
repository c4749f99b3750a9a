#pragma once

#include <functional>
#include <vector>

namespace stackmate::platform {

// The application going to the background (true: minimised, or about to quit) and coming back
// (false). The backend reports them; a game saves its progress when it hears the first.
class ApplicationEvents {
  public:
    using Handler = std::function<void(bool pauseStatus)>;
    // `owner` identifies the listener for RemoveAll.
    void OnPause(const void* owner, Handler handler);
    void RemoveAll(const void* owner);
    // Tells every listener, in the order they registered.
    void Pause(bool pauseStatus);
    bool IsPaused() const { return paused_; }

    // The window is asked to close: the listeners hear Pause(true) with IsQuitting() true, and
    // one that could not keep what it must (a save that failed) may HoldQuit to ask the player
    // first. True when the program may end now.
    bool RequestQuit();
    bool IsQuitting() const { return quitting_; }
    void HoldQuit() { held_ = true; }
    // The program is to end with a failure status (what it had to keep is lost).
    void EndWithFailure() { failed_ = true; }
    bool EndsWithFailure() const { return failed_; }

  private:
    struct Listener {
        const void* owner;
        Handler handler;
    };
    std::vector<Listener> listeners_;
    bool paused_ = false;
    bool quitting_ = false;
    bool held_ = false;
    bool failed_ = false;
};

}  // namespace stackmate::platform
