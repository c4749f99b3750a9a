#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>

#include "server/store/database_target.h"
#include "server/store/store.h"

namespace stackmate::server::store {

// What a job on the store gave: its value, or why there is none. `unreachable`: the database
// could not be reached (the job may be tried again later).
template <typename R>
struct StoreResult {
    std::optional<R> value;
    std::string error;
    bool unreachable = false;
};

// The store's connections, each on a thread of its own: the network threads hand their work
// here and never wait for a database. A connection that was lost is opened again for the next
// job; while the database cannot be reached the pool says so (Available) and looks again
// every few seconds by itself.
class StorePool {
  public:
    // Opens `connections` connections (at least one) and brings the schema up to date;
    // nullptr, with the reason in `error`, when the database cannot be opened or migrated.
    static std::unique_ptr<StorePool> Open(const DatabaseTarget& target, int connections,
                                           std::string& error);
    ~StorePool();
    StorePool(const StorePool&) = delete;
    StorePool& operator=(const StorePool&) = delete;

    // Runs `job(Store&)` on a pool thread; `done(StoreResult)` then runs on `executor`.
    template <typename Job, typename Done>
    void Run(Job job, const boost::asio::any_io_executor& executor, Done done);

    // False since a job found the database unreachable, until it answers again.
    bool Available() const { return available_.load(); }
    const DatabaseTarget& Target() const { return target_; }
    // Jobs waiting for a thread.
    size_t Waiting() const;

  private:
    // A job: given the thread's store (nullptr when it cannot be opened, with the reason),
    // true when it found the connection lost.
    using Task = std::function<bool(Store*, const std::string&)>;

    explicit StorePool(DatabaseTarget target);
    void Submit(Task task);
    void Work(std::unique_ptr<Store> store);
    std::unique_ptr<Store> Connect(std::string& error) const;

    DatabaseTarget target_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::atomic<bool> available_{true};
    std::vector<std::thread> threads_;
};

template <typename Job, typename Done>
void StorePool::Run(Job job, const boost::asio::any_io_executor& executor, Done done) {
    using R = decltype(job(std::declval<Store&>()));
    Submit([job = std::move(job), executor, done = std::move(done)](
               Store* store, const std::string& openError) mutable {
        StoreResult<R> result;
        bool lost = false;
        if (store == nullptr) {
            result.error = openError;
            result.unreachable = lost = true;
        } else {
            try {
                result.value = job(*store);
            } catch (const SqlError& e) {
                result.error = e.what();
                result.unreachable = lost = e.ConnectionLost();
            } catch (const std::exception& e) {
                result.error = e.what();
            }
        }
        boost::asio::post(executor, [done = std::move(done), result = std::move(result)]() mutable {
            done(std::move(result));
        });
        return lost;
    });
}

}  // namespace stackmate::server::store
