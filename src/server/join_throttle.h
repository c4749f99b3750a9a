#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

namespace stackmate::server {

// Counts the failed attempts of each key (an address, an account's name) within a minute: a
// key over its allowance is refused until its minute has passed, so that room secrets and
// passwords cannot be guessed at the speed of the network.
class JoinThrottle {
  public:
    using Clock = std::chrono::steady_clock;
    explicit JoinThrottle(int perMinute) : perMinute_(perMinute) {}

    // False while `address` has used up its failures of the current minute.
    bool Allowed(const std::string& address, Clock::time_point now);
    void Failed(const std::string& address, Clock::time_point now);
    size_t Addresses() const { return windows_.size(); }

  private:
    struct Window {
        Clock::time_point start;
        int failures = 0;
    };
    void ForgetOld(Clock::time_point now);

    int perMinute_;
    std::unordered_map<std::string, Window> windows_;
    Clock::time_point lastSweep_{};
};

}  // namespace stackmate::server
