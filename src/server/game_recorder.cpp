/*
 * Hands finished games to the store and keeps those it cannot reach the database for. Record
 * writes at once or queues; a timer polls until the store is available, then sends one waiting
 * game, whose completion sends the next. The queue and the flags have no lock, so Record has to be
 * called on the executor where the handlers run.
 */
#include "server/game_recorder.h"

#include <spdlog/spdlog.h>

namespace stackmate::server {

namespace {

constexpr std::chrono::seconds RETRY_PERIOD{2};

}  // namespace

GameRecorder::GameRecorder(store::StorePool& store, boost::asio::any_io_executor executor)
    : store_(store), executor_(executor), retry_(executor) {}

void GameRecorder::Record(store::FinishedGame game, Recorded recorded) {
    Entry entry{std::move(game), std::move(recorded)};
    // While games wait for the database, a new one waits behind them.
    if (!waiting_.empty() || !store_.Available()) {
        waiting_.push_back(std::move(entry));
        return RetryLater();
    }
    Write(std::move(entry));
}

void GameRecorder::Write(Entry entry) {
    // Shared by the store's job, which reads the game, and the completion, which reports it or
    // puts it back in the queue.
    auto shared = std::make_shared<Entry>(std::move(entry));
    store_.Run([shared](store::Store& s) { return s.RecordGame(shared->game); }, executor_,
               [this, shared](store::StoreResult<store::RecordOutcome> result) {
                   if (result.value) {
                       if (shared->recorded) shared->recorded(shared->game, *result.value);
                   } else if (result.unreachable) {
                       spdlog::warn("game {} waits for the database: {}",
                                    shared->game.key.substr(0, 8), result.error);
                       waiting_.push_front(std::move(*shared));
                       return RetryLater();
                   } else {
                       // The database was reached and the write still failed, so the game is
                       // counted and logged but not tried again; the games waiting behind it go
                       // on.
                       ++failed_;
                       spdlog::error("game {} not recorded: {}", shared->game.key.substr(0, 8),
                                     result.error);
                   }
                   // Games that waited go one after another, each once the one before is in.
                   if (retrying_ || waiting_.empty()) return;
                   Entry next = std::move(waiting_.front());
                   waiting_.pop_front();
                   Write(std::move(next));
               });
}

void GameRecorder::RetryLater() {
    // One wait at a time: setting the timer again would cancel the one that is pending.
    if (retrying_) return;
    retrying_ = true;
    retry_.expires_after(RETRY_PERIOD);
    retry_.async_wait([this](const boost::system::error_code& error) {
        // Cleared first, or the RetryLater below would return without setting the timer.
        retrying_ = false;
        if (error || waiting_.empty()) return;
        // The pool looks by itself whether the database is back; nothing is sent before.
        if (!store_.Available()) return RetryLater();
        Entry next = std::move(waiting_.front());
        waiting_.pop_front();
        Write(std::move(next));
    });
}

}  // namespace stackmate::server
