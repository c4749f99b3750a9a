#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/master/review.h"
#include "review/review_game.h"

namespace stackmate {

// The review of a game on a worker thread, so that the window keeps drawing: the main thread
// starts it, takes the turns found so far once a frame and may stop it at once (the search
// looks at the stop every 1024 nodes). Each turn is posted as soon as the position after it has
// been searched.
class BackgroundReview {
  public:
    BackgroundReview() = default;
    ~BackgroundReview();
    BackgroundReview(const BackgroundReview&) = delete;
    BackgroundReview& operator=(const BackgroundReview&) = delete;

    // Stops a review under way and reviews `game` from its first turn.
    void Start(ReviewGame game, const master::ReviewLimits& limits);
    // Ends the review at once; the turns found so far stay.
    void Stop();
    // Takes the turns posted since the last call into Turns(); true when there were any (or the
    // review has just ended).
    bool Poll();

    bool Running() const { return worker_.joinable() && !ended_; }
    // The review reached the game's last turn (not stopped).
    bool Complete() const { return complete_; }
    const std::vector<master::TurnReview>& Turns() const { return turns_; }
    // Positions searched of the game's positions (one more than its turns).
    int Searched() const { return searched_.load(); }
    int Positions() const { return static_cast<int>(game_.input.positions.size()); }
    const ReviewGame& Game() const { return game_; }

  private:
    void Join();

    ReviewGame game_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> searched_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> reachedEnd_{false};
    bool ended_ = true;
    bool complete_ = false;
    std::mutex lock_;
    std::vector<master::TurnReview> posted_;
    std::vector<master::TurnReview> turns_;
};

}  // namespace stackmate
