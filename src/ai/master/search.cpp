#include "ai/master/search.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "ai/master/search_thread.h"

namespace stackmate::master {

bool MateDistance(int score, int& turns) {
    if (score > MATE_BOUND) {
        turns = (MATE_SCORE - score + 1) / 2;
        return true;
    }
    if (score < -MATE_BOUND) {
        turns = -((MATE_SCORE + score) / 2);
        return true;
    }
    turns = 0;
    return false;
}

Search::Search(const EvalWeights& weights) : weights_(weights) {}

Search::~Search() = default;

SearchResult Search::Run(SearchBoard& board, const SearchLimits& limits, const MoveList* rootMoves,
                         const std::function<void(const SearchInfo&)>& onDepth) {
    const int count = std::clamp(limits.threads, 1, MAX_THREADS);
    while (static_cast<int>(threads_.size()) < count)
        threads_.push_back(
            std::make_unique<SearchThread>(weights_, static_cast<int>(threads_.size())));
    SharedSearch shared(count, limits.useTranspositionTable ? &table_ : nullptr);
    // Each helper searches a copy of the position, taken before the first thread changes it.
    for (int i = 1; i < count; ++i)
        threads_[i]->OwnBoard() = board;
    std::vector<SearchResult> results(static_cast<size_t>(count));
    std::vector<std::thread> helpers;
    for (int i = 1; i < count; ++i) {
        try {
            helpers.emplace_back([&, i] {
                results[i] = threads_[i]->Run(threads_[i]->OwnBoard(), limits, rootMoves, shared);
            });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: the search goes on with those it has
        }
    }
    results[0] = threads_[0]->Run(board, limits, rootMoves, shared, onDepth);
    for (std::thread& helper : helpers)
        helper.join();

    // The deepest finished depth decides; the first thread's among equals, and a mate the first
    // thread proved stands against a helper's deeper but lower score. A search of several lines
    // answers with the first thread's, which alone has them.
    SearchResult result = results[0];
    const bool firstMates = result.info.score > MATE_BOUND;
    for (int i = 1; i < count && limits.multiPV <= 1; ++i) {
        const SearchResult& r = results[i];
        if (r.found && r.info.depth > result.info.depth &&
            !(firstMates && r.info.score < result.info.score))
            result = r;
    }
    nodes_ = 0;
    for (int i = 0; i < count; ++i)
        nodes_ += threads_[i]->Nodes();
    result.info.nodes = nodes_;
    result.info.elapsedMs = results[0].info.elapsedMs;
    return result;
}

}  // namespace stackmate::master
