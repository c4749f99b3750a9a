#include "server/join_throttle.h"

namespace stackmate::server {

namespace {

constexpr std::chrono::seconds WINDOW{60};

}  // namespace

bool JoinThrottle::Allowed(const std::string& address, Clock::time_point now) {
    auto it = windows_.find(address);
    if (it == windows_.end()) return true;
    if (now - it->second.start >= WINDOW) {
        windows_.erase(it);
        return true;
    }
    return it->second.failures < perMinute_;
}

void JoinThrottle::Failed(const std::string& address, Clock::time_point now) {
    ForgetOld(now);
    auto [it, added] = windows_.try_emplace(address, Window{now, 0});
    if (now - it->second.start >= WINDOW) it->second = Window{now, 0};
    ++it->second.failures;
}

void JoinThrottle::ForgetOld(Clock::time_point now) {
    // Once a minute the windows that are over go, so that the table does not grow with every
    // address ever seen.
    if (now - lastSweep_ < WINDOW) return;
    lastSweep_ = now;
    for (auto it = windows_.begin(); it != windows_.end();)
        it = now - it->second.start >= WINDOW ? windows_.erase(it) : std::next(it);
}

}  // namespace stackmate::server
