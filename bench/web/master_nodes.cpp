// Master's search on the benchmarks' eight midgame positions, each to a fixed depth from an
// empty table: the same tree wherever it runs, so that its nodes a second compare builds. Built
// natively (bench/) and for the browser (make bench-web), where the page prints the same line.
//   master_nodes [DEPTH]   prints "nodes N ms T nps X" (default depth 3)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ai/master/search.h"
#include "ai/master/search_board.h"
#include "midgames.h"

int main(int argc, char** argv) {
    using namespace stackmate;
    const int depth = argc > 1 ? std::atoi(argv[1]) : 3;
    if (depth < 1 || depth > 64) {
        std::fprintf(stderr, "master_nodes: the depth must be 1 to 64\n");
        return 2;
    }
    auto& views = Midgames::Get().Views();
    master::Search search;
    master::SearchBoard board;
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxDepth = depth;
    uint64_t nodes = 0;
    double seconds = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        search.Table().Clear();
        board.Reset(views[i], static_cast<int>(i % 2), false, {});
        const auto start = std::chrono::steady_clock::now();
        search.Run(board, limits, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nodes += search.Nodes();
    }
    std::printf("nodes %llu ms %.0f nps %.0f\n", static_cast<unsigned long long>(nodes),
                seconds * 1000, nodes / seconds);
    return 0;
}
