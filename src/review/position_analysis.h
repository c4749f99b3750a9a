#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/master/review.h"
#include "ai/master/search.h"

namespace stackmate {

// Master's analysis of one position on a worker thread, without a limit: the best lines (up to
// LINES, best first) of every finished depth, until the depths run out, another position is
// given or it is stopped. The main thread takes the newest lines once a frame.
class PositionAnalysis {
  public:
    static constexpr int LINES = 3;

    PositionAnalysis();
    ~PositionAnalysis();
    PositionAnalysis(const PositionAnalysis&) = delete;
    PositionAnalysis& operator=(const PositionAnalysis&) = delete;

    // Stops the analysis under way and analyses `position` (its pieces are copied, so the game
    // may go on or go) under `patterns` in rule format `format`, on `threads` search threads
    // sharing the table. A position without a legal turn is not searched: its lines stay empty.
    void Analyse(const master::ReviewPosition& position, const RulePatterns* patterns, int format,
                 int threads = 1);
    // Ends the analysis at once; the lines found stay.
    void Stop();
    // Takes the newest lines into Lines(); true when they changed.
    bool Poll();

    bool Running() const { return worker_.joinable() && !done_.load(); }
    // The lines of the last finished depth, best first, scores from the side to move's view.
    const std::vector<master::SearchInfo>& Lines() const { return lines_; }
    // The side to move of the position analysed.
    int Side() const { return side_; }

  private:
    std::unique_ptr<master::Search> search_;
    master::SearchBoard board_;
    std::vector<std::unique_ptr<Piece>> pieces_;  // the position's pieces, the analysis's own
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{true};
    std::mutex lock_;
    std::vector<master::SearchInfo> posted_;
    bool fresh_ = false;
    std::vector<master::SearchInfo> lines_;
    int side_ = 0;
};

}  // namespace stackmate
