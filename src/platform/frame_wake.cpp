/*
 * Pairs a mutex-guarded flag with a condition variable; several Notify calls before a wait
 * collapse into one wake.
 */
#include "platform/frame_wake.h"

#include <chrono>

namespace stackmate::platform {

void FrameWake::Notify() {
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    woken_.notify_one();
}

bool FrameWake::WaitFor(double seconds) {
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wakeups; zero or negative seconds only poll the flag.
    if (seconds > 0)
        woken_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_; });
    const bool woken = pending_;
    pending_ = false;
    return woken;
}

}  // namespace stackmate::platform
