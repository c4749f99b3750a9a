/*
 * Gives each move of a node one number, with a power-of-two base for each kind of move so that the
 * kinds rank in order, and hands the moves out best first. Score fills the list, RaiseChecks may
 * then lift some quiet moves, and PickNext sorts only as far as the caller reads. OnCutoff feeds
 * the killers and history that later Score calls use.
 */
#include "ai/master/move_ordering.h"

#include <algorithm>

#include "ai/master/evaluation.h"

namespace stackmate::master {

namespace {
constexpr int32_t TT_MOVE = 1 << 30;
constexpr int32_t CAPTURE = 1 << 28;
constexpr int32_t KILLER = 1 << 26;
constexpr int32_t CHECK = 1 << 25;
constexpr int32_t HISTORY_CAP = 1 << 24;
}  // namespace

void MoveOrdering::Clear() {
    killers_ = {};
    for (auto& side : history_)
        for (auto& row : side)
            row.fill(0);
}

int MoveOrdering::HistoryIndex(const Move& m) {
    // Board moves fill slots 0 to 80 by their from square, so (4, 3) gives 39; drops follow from
    // 81 by kind.
    return m.IsDrop() ? 81 + m.dropKind : m.fromX * 9 + m.fromY;
}

void MoveOrdering::Score(MoveList& list, const Move& ttMove, int ply, int side,
                         const EvalWeights& weights) const {
    const auto& killers = killers_[std::min(ply, MAX_PLY - 1)];
    for (int i = 0; i < list.size; ++i) {
        const Move& m = list.moves[i];
        int32_t score;
        if (m == ttMove) {
            score = TT_MOVE;
        } else if (m.IsCapture()) {
            const int taker = PieceValue(weights, m.mover, m.fromTier);
            // The value taken counts sixteenfold: taking 300 with a piece worth 100 adds 4700,
            // with one worth 500 only 4300.
            score = CAPTURE + PieceValue(weights, m.captured, m.landingTier) * 16 - taker;
        } else if (m == killers[0] || m == killers[1]) {
            score = KILLER + (m == killers[0] ? 1 : 0);
        } else {
            score = history_[side][HistoryIndex(m)][m.toX * 9 + m.toY];
        }
        list.scores[i] = score;
    }
}

void MoveOrdering::RaiseChecks(MoveList& list, const SearchBoard& board) {
    board.RaiseChecks(list, CHECK);
}

const Move& MoveOrdering::PickNext(MoveList& list, int from) {
    int best = from;
    for (int i = from + 1; i < list.size; ++i)
        if (list.scores[i] > list.scores[best]) best = i;
    if (best != from) {
        std::swap(list.moves[best], list.moves[from]);
        std::swap(list.scores[best], list.scores[from]);
    }
    return list.moves[from];
}

void MoveOrdering::OnCutoff(const Move& move, int ply, int side, int depth) {
    if (move.IsCapture()) return;
    auto& killers = killers_[std::min(ply, MAX_PLY - 1)];
    // A repeat of the first killer must not shift the slots, or both would hold the same move.
    if (!(killers[0] == move)) {
        killers[1] = killers[0];
        killers[0] = move;
    }
    int32_t& h = history_[side][HistoryIndex(move)][move.toX * 9 + move.toY];
    // The cap keeps a history score below CHECK however often the move cuts off.
    h = std::min(HISTORY_CAP, h + depth * depth);
}

}  // namespace stackmate::master
