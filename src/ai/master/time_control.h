#pragma once

#include <atomic>
#include <chrono>

namespace stackmate::master {

// The time of one decision: a budget per move (clamped to 200 ms .. 10 s when it comes from a
// player's setting), a hard stop at the budget, and a soft limit after which no new depth is
// started. An outside stop (undo, leaving, the engine's `stop`) ends the search at once.
//
// Each search thread has its own; they meet in a shared stop flag: the thread that stops (by
// the clock, a node limit or the outside stop) raises it, and every other thread stops at its
// next poll.
class TimeControl {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int DEFAULT_MS = 1000;
    static constexpr int MIN_MS = 200;
    static constexpr int MAX_MS = 10000;
    static int ClampBudget(int ms) { return ms < MIN_MS ? MIN_MS : ms > MAX_MS ? MAX_MS : ms; }

    // `budgetMs` <= 0: no time limit (a fixed-depth search). `shared`, when given, is the stop
    // flag of all the threads of one search.
    void Start(int budgetMs, const std::atomic<bool>* externalStop,
               std::atomic<bool>* shared = nullptr, Clock::time_point start = Clock::now()) {
        start_ = start;
        budgetMs_ = budgetMs;
        external_ = externalStop;
        shared_ = shared;
        stopped_ = false;
    }
    double ElapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }
    // Polled by the search every few thousand nodes.
    bool ShouldStop() {
        if (stopped_) return true;
        if ((external_ != nullptr && external_->load(std::memory_order_relaxed)) ||
            (budgetMs_ > 0 && ElapsedMs() >= budgetMs_))
            StopNow();
        else if (shared_ != nullptr && shared_->load(std::memory_order_relaxed))
            stopped_ = true;
        return stopped_;
    }
    bool Stopped() const { return stopped_; }
    // Ends the search as the budget would (a node limit reached), on every thread.
    void StopNow() {
        stopped_ = true;
        if (shared_ != nullptr) shared_->store(true, std::memory_order_relaxed);
    }
    // Whether another iteration is worth starting (it would likely not finish otherwise).
    bool CanStartIteration() const { return budgetMs_ <= 0 || ElapsedMs() < budgetMs_ * 0.6; }

  private:
    Clock::time_point start_{};
    int budgetMs_ = 0;
    const std::atomic<bool>* external_ = nullptr;
    std::atomic<bool>* shared_ = nullptr;
    bool stopped_ = false;
};

}  // namespace stackmate::master
