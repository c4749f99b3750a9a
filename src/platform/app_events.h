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

  private:
    struct Listener {
        const void* owner;
        Handler handler;
    };
    std::vector<Listener> listeners_;
    bool paused_ = false;
};

}  // namespace stackmate::platform
