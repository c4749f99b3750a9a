/*
 * Sets up a live position from the search board, takes the legal root turns from it and runs the
 * search over just those turns, streaming progress and the result as text lines.
 */
#include "app/cli/search_session.h"

#include "ai/master/root_moves.h"
#include "ai/master/search_text.h"

namespace stackmate::cli {

bool SearchAndReport(master::SearchBoard& board, const master::SearchLimits& limits,
                     master::Search& search, std::ostream& out, std::mutex& lock) {
    LivePosition live;
    std::vector<Piece*> onBoard;
    master::SetUpLivePosition(board.View(), board.Side(), board.Placement(), onBoard, live);
    master::MoveList root;
    master::RootMoves(board, master::RulesOf(live, board.Side()), root);
    const master::SearchResult result =
        search.Run(board, limits, &root, [&](const master::SearchInfo& info) {
            std::lock_guard<std::mutex> guard(lock);
            out << master::FormatInfo(info) << "\n" << std::flush;
        });
    // Taken only after Run has returned: the info callback locks the same non-recursive mutex for
    // each of its lines.
    std::lock_guard<std::mutex> guard(lock);
    out << "bestmove " << (result.found ? master::FormatTurn(result.best) : "none") << "\n"
        << std::flush;
    return result.found;
}

}  // namespace stackmate::cli
