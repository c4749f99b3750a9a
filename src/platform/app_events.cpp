/*
 * Keeps a list of listeners and tells them about pausing and resuming; a request to quit is a
 * pause round in which a listener can hold the quit.
 */
#include "platform/app_events.h"

#include <algorithm>

namespace stackmate::platform {

void ApplicationEvents::OnPause(const void* owner, Handler handler) {
    listeners_.push_back({owner, std::move(handler)});
}

void ApplicationEvents::RemoveAll(const void* owner) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [owner](const Listener& l) { return l.owner == owner; }),
                     listeners_.end());
}

void ApplicationEvents::Pause(bool pauseStatus) {
    paused_ = pauseStatus;
    // A copy: a listener may remove itself (or another) while it is told.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners)
        if (l.handler) l.handler(pauseStatus);
}

bool ApplicationEvents::RequestQuit() {
    quitting_ = true;
    // Cleared before the round, so a hold left from an earlier request does not count.
    held_ = false;
    Pause(true);
    quitting_ = false;
    return !held_;
}

}  // namespace stackmate::platform
