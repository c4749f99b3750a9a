#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ai/master/eval_weights.h"
#include "ai/master/move.h"
#include "ai/master/move_ordering.h"
#include "ai/master/search_board.h"
#include "ai/master/time_control.h"
#include "ai/master/transposition_table.h"

namespace stackmate::master {

inline constexpr int MATE_SCORE = 1000000;
// Scores beyond this are mates: MATE_SCORE minus the plies to the mate.
inline constexpr int MATE_BOUND = MATE_SCORE - 1000;

struct SearchLimits {
    int movetimeMs = TimeControl::DEFAULT_MS;  // <= 0: no time limit
    int maxDepth = 64;
    uint64_t maxNodes = 0;  // 0: no node limit; else the search stops near this many nodes
    const std::atomic<bool>* stop = nullptr;  // an outside stop, polled while searching
    bool useTranspositionTable = true;
    // Null move, late-move reductions and pruning, futility; off, the search is plain
    // alpha-beta whose result does not depend on the move order.
    bool selective = true;
    // Search threads sharing the transposition table (1 .. Search::MAX_THREADS). One thread
    // with a node budget or a fixed depth gives the same result on every run; more threads
    // search more nodes in the time, in an order that differs from run to run.
    int threads = 1;
    // The number of best lines to find at each depth (distinct root turns, best first); the
    // search answers with the best of them. Lines are the first thread's: its helpers search
    // the best line alone.
    int multiPV = 1;
};

// What one finished depth found.
struct SearchInfo {
    // The line's rank (1 the best) in a search of several lines; 0 in a search of one.
    int multipv = 0;
    int depth = 0;
    int score = 0;  // from the side to move's view
    uint64_t nodes = 0;
    double elapsedMs = 0;
    std::vector<Move> pv;
};

struct SearchResult {
    bool found = false;  // false when the side to move has no turn
    Move best;
    SearchInfo info;  // of the last finished depth (or of the interrupted one when it found more)
    // A search of several lines: each line of the last finished depth, best first (the
    // first is `info`); a search of one line leaves it empty.
    std::vector<SearchInfo> lines;
};

// "mate N" for a mate in N of the side to move's own turns, "mate -N" when it is mated, else the
// score itself; written into the two outputs.
bool MateDistance(int score, int& turns);

class SearchThread;

// Iterative deepening with principal-variation alpha-beta over a SearchBoard: transposition
// table, move ordering (transposition move, captures by value, killers, checks, history),
// null-move and late-move reductions, check extensions, a quiescence search over captures (and
// every reply when in check), and the game's repetition and bare-material draws inside the tree.
//
// With several threads (lazy SMP) every thread searches the whole tree from its own copy of the
// board, with its own move ordering, and all of them share the transposition table: what one
// finds, the others read. The first thread keeps the clock and the budget and reports its
// depths; the result is that of the thread that finished the deepest depth.
class Search {
  public:
    static constexpr int MAX_THREADS = 64;

    explicit Search(const EvalWeights& weights = MASTER_WEIGHTS);
    ~Search();

    // Searches the position of `board` for its side to move. `rootMoves`, when given, are the
    // only turns the root may choose (the game's own legal turns); `onDepth` hears of every
    // depth the first thread finishes (of each of its lines in a search of several, best
    // first; on the calling thread).
    SearchResult Run(SearchBoard& board, const SearchLimits& limits, const MoveList* rootMoves,
                     const std::function<void(const SearchInfo&)>& onDepth = {});

    TranspositionTable& Table() { return table_; }
    // The nodes of the last Run, every thread's together.
    uint64_t Nodes() const { return nodes_; }

  private:
    const EvalWeights& weights_;
    TranspositionTable table_;
    std::vector<std::unique_ptr<SearchThread>> threads_;  // made when first needed, kept
    uint64_t nodes_ = 0;
};

}  // namespace stackmate::master
