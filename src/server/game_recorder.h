#pragma once

#include <deque>
#include <functional>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/store/records.h"
#include "server/store/store_pool.h"

namespace stackmate::server {

// Writes finished games to the archive (rating both players of a rated game in the same
// transaction). A game the database cannot take now is kept and written, in order, when the
// database answers again; the store records a game once however often it is sent, so that a
// retry after a lost answer rates nothing twice.
class GameRecorder {
  public:
    using Recorded = std::function<void(const store::FinishedGame&, const store::RecordOutcome&)>;

    GameRecorder(store::StorePool& store, boost::asio::any_io_executor executor);

    // `recorded` runs on the executor once the game is in the archive.
    void Record(store::FinishedGame game, Recorded recorded);
    // Games waiting for the database.
    size_t Waiting() const { return waiting_.size(); }
    uint64_t Failed() const { return failed_; }

  private:
    struct Entry {
        store::FinishedGame game;
        Recorded recorded;
    };
    void Write(Entry entry);
    void RetryLater();

    store::StorePool& store_;
    boost::asio::any_io_executor executor_;
    std::deque<Entry> waiting_;
    boost::asio::steady_timer retry_;
    bool retrying_ = false;
    uint64_t failed_ = 0;
};

}  // namespace stackmate::server
