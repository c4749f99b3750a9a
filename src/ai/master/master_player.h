#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "ai/ai.h"
#include "ai/master/search.h"
#include "ai/master/search_board.h"

namespace stackmate::master {

// The strong computer player "Master": the king placed as the first generation places it, every
// other placement and every free move chosen by the search within a time budget per move. The
// root's turns are the game's own legal turns (the live rules of the host). As tutor it shows the
// move and the line it expects. In the window the search runs on a worker thread while frames
// go on; undo (StopMove) or leaving (destruction) cancels it at once.
class MasterPlayer : public AI {
  public:
    explicit MasterPlayer(AIHost* host = nullptr);
    ~MasterPlayer() override;

    // The time budget per move, as given (at least 1 ms): the player's setting is clamped to
    // 200 ms .. 10 s where it is read, while matches and tools may give any time they check.
    void SetMoveTime(int ms) { moveTimeMs_ = ms > 0 ? ms : 1; }
    int MoveTime() const { return moveTimeMs_; }
    // Searches on a worker thread; the move follows when it ends (the frames poll it).
    void SetBackground(bool on) { background_ = on; }
    bool Thinking() const { return worker_.joinable(); }
    // A fixed depth instead of the time budget (tests and analysis); 0 for the budget.
    void SetFixedDepth(int depth) { fixedDepth_ = depth; }
    // A node budget per move instead of the time budget, so that matches do not depend on the
    // machine's speed (tuning); 0 for the time budget.
    void SetNodeBudget(uint64_t nodes) { nodeBudget_ = nodes; }
    // The search threads of a decision (1 .. Search::MAX_THREADS).
    void SetThreads(int threads) { threads_ = std::clamp(threads, 1, Search::MAX_THREADS); }
    int Threads() const { return threads_; }

    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
    void StopMove() override;
    void ResetTip() override { tip_.reset(); }

    // The last decision's search report.
    const SearchInfo& LastInfo() const { return lastInfo_; }

  private:
    struct Decision {
        int side = 0;
        bool tutor = false;
        MoveList rootMoves;
    };
    // The game's legal turns for the side to move, among the board copy's.
    void CollectRootMoves(MoveList& out);
    void RunSearch();
    // Turns a finished search into the tip or the scheduled move; false without a move.
    bool Conclude(const SearchResult& result, double thinkSeconds);
    // The diagnostic line of the last search: time, depth, score, nodes and the line it expects.
    std::string ThoughtLine(double seconds) const;
    void Cancel();
    void Poll();
    std::string TipWithLine(const PlannedMove& move, int fromTier, const SearchInfo& info) const;

    int moveTimeMs_ = TimeControl::DEFAULT_MS;
    int fixedDepth_ = 0;
    uint64_t nodeBudget_ = 0;
    int threads_ = 1;
    bool background_ = false;
    SearchBoard board_;
    std::unique_ptr<Search> search_;
    Decision decision_;
    SearchResult result_;
    SearchInfo lastInfo_;
    std::optional<std::string> tip_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    bool polling_ = false;
    // Frames seen while the worker thinks (logged when it is done).
    int thinkingFrames_ = 0;
    double longestFrameMs_ = 0;
    double longestFrameWorkMs_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace stackmate::master
