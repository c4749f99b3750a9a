/*
 * Runs database jobs on a set of threads, one connection to each. Open connects every store and
 * migrates the schema before a thread starts; each thread then loops in Work, taking the tasks
 * that Submit queued, oldest first. The mutex guards the queue and the stop flag, while the atomic
 * availability flag is shared by the threads without it. A task that returns true makes its thread
 * drop the connection, and Connect opens another on a later pass.
 */
#include "server/store/store_pool.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "server/store/schema.h"

namespace stackmate::server::store {

namespace {

// How often an idle thread looks whether an unreachable database is back.
constexpr std::chrono::seconds PROBE_PERIOD{2};

}  // namespace

StorePool::StorePool(DatabaseTarget target) : target_(std::move(target)) {}

std::unique_ptr<Store> StorePool::Connect(std::string& error) const {
    try {
        if (target_.kind == DatabaseTarget::SQLITE) {
            const std::filesystem::path folder =
                std::filesystem::path(target_.location).parent_path();
            std::error_code ignored;
            // A bare file name has an empty parent path and needs no folder. A failure here does
            // not throw: the open that follows decides the result.
            if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
            return std::make_unique<Store>(OpenSqlite(target_.location));
        }
        return std::make_unique<Store>(OpenPostgres(target_.location));
    } catch (const SqlError& e) {
        error = e.what();
        return nullptr;
    }
}

std::unique_ptr<StorePool> StorePool::Open(const DatabaseTarget& target, int connections,
                                           std::string& error) {
    if (target.kind == DatabaseTarget::NONE) {
        error = "no database";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<StorePool> pool(new StorePool(target));
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < std::max(1, connections); ++i) {
        auto store = pool->Connect(error);
        if (!store) return nullptr;
        if (i == 0) {
            try {
                // Only the first connection migrates, before the others are opened, so the pool's
                // own connections never migrate side by side.
                Migrate(store->Connection());
            } catch (const SqlError& e) {
                error = std::string("cannot bring the schema up to date: ") + e.what();
                return nullptr;
            }
        }
        stores.push_back(std::move(store));
    }
    // Ownership of each store passes to its thread. The raw pool pointer stays valid there because
    // the destructor joins the threads before the members go.
    for (auto& store : stores)
        pool->threads_.emplace_back(
            [raw = pool.get(), s = store.release()] { raw->Work(std::unique_ptr<Store>(s)); });
    return pool;
}

StorePool::~StorePool() {
    {
        // Set under the mutex, so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void StorePool::Submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

size_t StorePool::Waiting() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void StorePool::Work(std::unique_ptr<Store> store) {
    std::string openError;
    while (true) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            // A timeout with an empty queue is normal: it lets an idle thread go on to the probe
            // below.
            wake_.wait_for(lock, PROBE_PERIOD, [&] { return stopping_ || !tasks_.empty(); });
            // Jobs still queued when the server stops are run: results are not dropped.
            if (tasks_.empty()) {
                if (stopping_) return;
                if (available_.load()) continue;
            } else {
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
        }
        // Done without the mutex, so a slow connect does not hold up Submit or the other threads.
        // On failure the store stays null and the task gets the reason.
        if (!store) store = Connect(openError);
        if (!task) {
            // Idle while the database is away: is it back?
            if (store) {
                try {
                    store->Connection().Query("SELECT 1");
                    // The exchange returns the old value, so only the thread that flips the flag
                    // logs the change.
                    if (!available_.exchange(true))
                        spdlog::info("the database {} answers again", target_.Describe());
                } catch (const SqlError&) {
                    store.reset();
                }
            }
            continue;
        }
        const bool lost = task(store.get(), openError);
        if (lost) {
            if (available_.exchange(false))
                spdlog::error("the database {} cannot be reached: {}", target_.Describe(),
                              store ? "the connection was lost" : openError);
            // Reset only after the log line above, which tells a lost connection from a failed
            // open by whether the store is still set.
            store.reset();
        } else if (store && !available_.exchange(true)) {
            spdlog::info("the database {} answers again", target_.Describe());
        }
    }
}

}  // namespace stackmate::server::store
