#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/any_io_executor.hpp>

namespace stackmate::server {

// Hashes and checks passwords on threads of their own: argon2id takes tens of milliseconds
// and 64 MiB each time, which neither the network threads nor the database's may wait for.
// The threads bound the memory; a queue longer than `maxWaiting` refuses more work at once.
class PasswordHasher {
  public:
    PasswordHasher(int threads, size_t maxWaiting);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // `done` runs on `executor`: the hash, or nothing (hashing failed or the queue is full).
    // False, with nothing run, when the queue is full.
    bool Hash(std::string password, const boost::asio::any_io_executor& executor,
              std::function<void(std::optional<std::string>)> done);
    // `done(match)` runs on `executor`; an empty `hash` is checked against a decoy (false).
    bool Verify(std::string hash, std::string password,
                const boost::asio::any_io_executor& executor, std::function<void(bool)> done);

  private:
    bool Submit(std::function<void()> work);

    size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace stackmate::server
