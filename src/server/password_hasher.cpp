/*
 * Runs password work on a fixed set of threads fed by one bounded queue. Hash and Verify wrap
 * their arguments in a job for Submit; a worker runs it and posts the result to the caller's
 * executor, so the callback does not run on the worker itself.
 */
#include "server/password_hasher.h"

#include <boost/asio/post.hpp>

#include "server/account_secrets.h"

namespace stackmate::server {

// At least one thread starts, even for zero or less. threads_ is the last member declared, so the
// mutex, condition and queue exist before a worker uses them.
PasswordHasher::PasswordHasher(int threads, size_t maxWaiting) : maxWaiting_(maxWaiting) {
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this] {
            while (true) {
                std::function<void()> work;
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
                    // Woken with an empty queue means stopping.
                    if (work_.empty()) return;
                    work = std::move(work_.front());
                    work_.pop_front();
                }
                // Run outside the lock, so other workers can take jobs meanwhile.
                work();
            }
        });
}

// Jobs still waiting are dropped and their callbacks never run. Jobs under way are waited for and
// still post their results, so their executors must remain usable until the join ends.
PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

bool PasswordHasher::Submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        // Counts waiting jobs only, not those already running.
        if (work_.size() >= maxWaiting_) return false;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
}

bool PasswordHasher::Hash(std::string password, const boost::asio::any_io_executor& executor,
                          std::function<void(std::optional<std::string>)> done) {
    return Submit([password = std::move(password), executor, done = std::move(done)]() mutable {
        auto hash = HashPassword(password);
        boost::asio::post(executor, [done = std::move(done), hash = std::move(hash)]() mutable {
            done(std::move(hash));
        });
    });
}

bool PasswordHasher::Verify(std::string hash, std::string password,
                            const boost::asio::any_io_executor& executor,
                            std::function<void(bool)> done) {
    return Submit([hash = std::move(hash), password = std::move(password), executor,
                   done = std::move(done)]() mutable {
        const bool match = VerifyPassword(hash, password);
        boost::asio::post(executor, [done = std::move(done), match] { done(match); });
    });
}

}  // namespace stackmate::server
