/*
 * Runs a game review on a worker thread and hands its turns to the caller's thread. Start joins
 * any earlier worker before it resets the state; the worker then appends to posted_ under lock_,
 * and Poll moves those turns into turns_, which the worker never touches.
 */
#include "review/background_review.h"

namespace stackmate {

BackgroundReview::~BackgroundReview() {
    Stop();
}

void BackgroundReview::Join() {
    if (worker_.joinable()) worker_.join();
}

void BackgroundReview::Stop() {
    stop_ = true;
    Join();
    // The worker is joined by now, so this last Poll collects every turn posted before the stop
    // took effect.
    Poll();
    ended_ = true;
}

void BackgroundReview::Start(ReviewGame game, const master::ReviewLimits& limits) {
    Stop();
    game_ = std::move(game);
    turns_.clear();
    posted_.clear();
    stop_ = false;
    done_ = false;
    reachedEnd_ = false;
    complete_ = false;
    ended_ = false;
    searched_ = 0;
    master::ReviewLimits workerLimits = limits;
    workerLimits.stop = &stop_;
    worker_ = std::thread([this, workerLimits] {
        auto review = std::make_unique<master::GameReview>();
        const bool whole = review->Run(
            game_.input, workerLimits,
            [this](const master::TurnReview& turn) {
                std::lock_guard<std::mutex> guard(lock_);
                posted_.push_back(turn);
            },
            [this](int searched, int) { searched_ = searched; });
        // Stored before done_, because Poll reads reachedEnd_ once it sees done_ set.
        reachedEnd_ = whole;
        done_ = true;
    });
}

bool BackgroundReview::Poll() {
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        any = !posted_.empty();
        for (master::TurnReview& turn : posted_)
            turns_.push_back(std::move(turn));
        posted_.clear();
    }
    if (!ended_ && done_) {
        Join();
        ended_ = true;
        complete_ = reachedEnd_;
        any = true;
    }
    return any;
}

}  // namespace stackmate
