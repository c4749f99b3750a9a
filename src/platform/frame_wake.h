#pragma once

#include <condition_variable>
#include <mutex>

namespace stackmate::platform {

// Ends the main loop's wait between frames early when another thread has something for the
// next frame (a message of the online connection), so that it is handled and drawn at once
// and not after the rest of the idle frame rate's pause.
class FrameWake {
  public:
    // From any thread.
    void Notify();
    // Waits at most `seconds`, or until Notify (also one that came since the last wait).
    // True when woken by Notify.
    bool WaitFor(double seconds);

  private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pending_ = false;
};

}  // namespace stackmate::platform
