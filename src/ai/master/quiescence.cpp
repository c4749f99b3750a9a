// The quiescence search of a SearchThread: captures until the position is quiet, every reply when
// the side to move is in check.
#include <algorithm>

#include "ai/master/evaluation.h"
#include "ai/master/search_thread.h"

namespace stackmate::master {

namespace {
constexpr int MAX_QUIESCENCE_DEPTH = 8;
constexpr int DELTA_MARGIN = 200;
}  // namespace

int SearchThread::Quiescence(int alpha, int beta, int ply, int qdepth) {
    if (TimeUp()) return 0;
    const bool inCheck = board_->InCheck(board_->Side());
    const int standPat = board_->Evaluate(weights_);
    if (!inCheck) {
        if (standPat >= beta) return standPat;
        alpha = std::max(alpha, standPat);
    }
    if (qdepth >= MAX_QUIESCENCE_DEPTH || ply >= MoveOrdering::MAX_PLY - 2) return standPat;

    MoveList& list = lists_[ply];
    board_->GenerateMoves(list, !inCheck);
    ordering_.Score(list, Move{}, ply, board_->Side(), weights_);
    int best = inCheck ? -MATE_SCORE + ply : standPat;
    bool any = false;
    for (int i = 0; i < list.size; ++i) {
        const Move m = MoveOrdering::PickNext(list, i);
        if (selective_ && !inCheck && m.IsCapture() &&
            standPat + PieceValue(weights_, m.captured, m.landingTier) + DELTA_MARGIN <= alpha)
            continue;  // even the piece taken would not lift the score to alpha
        if (!MakeLegal(m)) continue;
        any = true;
        const int score =
            board_->IsDraw() ? -DrawScore() : -Quiescence(-beta, -alpha, ply + 1, qdepth + 1);
        board_->Unmake();
        if (time_.Stopped()) return 0;
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) break;
        }
    }
    // In check without a reply: mated, unless the placement phase is still on.
    if (inCheck && !any && board_->Placement()) return standPat;
    return best;
}

}  // namespace stackmate::master
