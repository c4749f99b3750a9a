#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ai/master/search.h"

namespace stackmate::master {

// What the threads of one search share: the table, the stop flag and each thread's node count
// as last published (every 1024 of its nodes).
struct SharedSearch {
    SharedSearch(int threadCount, TranspositionTable* sharedTable)
        : table(sharedTable),
          threads(threadCount),
          nodes(std::make_unique<std::atomic<uint64_t>[]>(static_cast<size_t>(threadCount))) {}

    TranspositionTable* table;  // null: the search uses none
    const int threads;
    std::atomic<bool> stop{false};
    std::unique_ptr<std::atomic<uint64_t>[]> nodes;
    TimeControl::Clock::time_point start = TimeControl::Clock::now();
};

// One thread of a search: iterative deepening over its own board with its own move ordering.
// Thread 0 keeps the limits (time, nodes, the outside stop) and stops the others; the others
// search until stopped, at the depths of a pattern of their own (so that they do not all wait
// on the same depth) and without reporting.
class SearchThread {
  public:
    SearchThread(const EvalWeights& weights, int index);

    SearchResult Run(SearchBoard& board, const SearchLimits& limits, const MoveList* rootMoves,
                     SharedSearch& shared,
                     const std::function<void(const SearchInfo&)>& onDepth = {});

    // The board a helper thread searches: a copy of the position, made before the threads start.
    SearchBoard& OwnBoard() { return ownBoard_; }
    uint64_t Nodes() const { return nodes_; }

  private:
    int Negamax(int depth, int alpha, int beta, int ply, bool allowNull);
    int Quiescence(int alpha, int beta, int ply, int qdepth);
    int DrawScore() const;
    // The score, from `mover`'s view, of a turn that brought back the position of four turns
    // before, given the score its search found.
    int CapRepeat(int score, int mover) const;
    // Makes the move and refuses it (unmade again) when it leaves the mover's own king attacked.
    bool MakeLegal(const Move& move);
    bool TimeUp();
    // The nodes of every thread of the search: this thread's own and the others' last published.
    uint64_t TotalNodes() const;
    // Whether this thread leaves out the iteration of `depth` (helpers only).
    bool SkipsDepth(int depth) const;
    std::vector<Move> PrincipalVariation(const Move& first, int maxLength);

    const EvalWeights& weights_;
    const int index_;
    SharedSearch* shared_ = nullptr;
    TranspositionTable* table_ = nullptr;  // null: no table
    MoveOrdering ordering_;
    TimeControl time_;
    SearchBoard* board_ = nullptr;
    SearchBoard ownBoard_;
    bool selective_ = true;
    uint64_t maxNodes_ = 0;
    int rootSide_ = 0;
    uint64_t nodes_ = 0;
    std::vector<MoveList> lists_;  // one per ply, reused
};

}  // namespace stackmate::master
