#include "ai/master/search_thread.h"

#include <algorithm>
#include <array>

#include "ai/master/evaluation.h"

namespace stackmate::master {

namespace {
constexpr int INF = MATE_SCORE + 1;
// A draw is worth this much less than nothing to the side the search plays for, so that it
// plays on rather than repeat against a weaker opponent.
constexpr int DRAW_CONTEMPT = 150;
constexpr int MAX_PLY = MoveOrdering::MAX_PLY - 8;
constexpr int FUTILITY_MARGIN = 250;

// Mate scores are stored relative to the node, so that a stored mate means the same distance
// wherever the position is met again.
int ToTable(int score, int ply) {
    return score > MATE_BOUND ? score + ply : score < -MATE_BOUND ? score - ply : score;
}
int FromTable(int score, int ply) {
    return score > MATE_BOUND ? score - ply : score < -MATE_BOUND ? score + ply : score;
}
}  // namespace

SearchThread::SearchThread(const EvalWeights& weights, int index)
    : weights_(weights), index_(index), lists_(MoveOrdering::MAX_PLY) {}

int SearchThread::DrawScore() const {
    return board_->Side() == rootSide_ ? -DRAW_CONTEMPT : DRAW_CONTEMPT;
}

int SearchThread::CapRepeat(int score, int mover) const {
    // Either side may repeat once more and let the game's rule end it: the side the search plays
    // for can expect no more than the draw from it, the other side no less. A forced mate found
    // beyond it is kept: the replies that repeat were searched on the way to it.
    if (score > MATE_BOUND || score < -MATE_BOUND) return score;
    return mover == rootSide_ ? std::min(score, -DRAW_CONTEMPT) : std::max(score, DRAW_CONTEMPT);
}

// Helpers take turns over depths: helper k (from 1) searches the depths d for which
// (d + SKIP_PHASE[j]) / SKIP_SIZE[j] is even, j = (k - 1) mod 20, so that at any time some
// threads are a depth or two ahead of the first, filling the table for it.
namespace {
constexpr std::array<int, 20> SKIP_SIZE = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                           3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr std::array<int, 20> SKIP_PHASE = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3,
                                            4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
}  // namespace

bool SearchThread::SkipsDepth(int depth) const {
    if (index_ == 0) return false;
    const size_t j = static_cast<size_t>(index_ - 1) % SKIP_SIZE.size();
    return ((depth + SKIP_PHASE[j]) / SKIP_SIZE[j]) % 2 != 0;
}

uint64_t SearchThread::TotalNodes() const {
    uint64_t total = nodes_;
    for (int i = 0; i < shared_->threads; ++i)
        if (i != index_) total += shared_->nodes[i].load(std::memory_order_relaxed);
    return total;
}

bool SearchThread::TimeUp() {
    if ((nodes_ & 1023) == 0) {
        shared_->nodes[index_].store(nodes_, std::memory_order_relaxed);
        time_.ShouldStop();
        if (maxNodes_ > 0 && TotalNodes() >= maxNodes_) time_.StopNow();
    }
    return time_.Stopped();
}

bool SearchThread::MakeLegal(const Move& move) {
    const int mover = board_->Side();
    if (!board_->Make(move)) return false;
    ++nodes_;
    if (board_->InCheck(mover)) {
        board_->Unmake();
        return false;
    }
    return true;
}

SearchResult SearchThread::Run(SearchBoard& board, const SearchLimits& limits,
                               const MoveList* rootMoves, SharedSearch& shared,
                               const std::function<void(const SearchInfo&)>& onDepth) {
    board_ = &board;
    shared_ = &shared;
    table_ = shared.table;
    selective_ = limits.selective;
    rootSide_ = board.Side();
    nodes_ = 0;
    ordering_.Clear();
    // The first thread keeps the limits; a helper searches until it is stopped.
    const bool first = index_ == 0;
    maxNodes_ = first ? limits.maxNodes : 0;
    if (first)
        time_.Start(limits.movetimeMs, limits.stop, &shared.stop, shared.start);
    else
        time_.Start(0, nullptr, &shared.stop, shared.start);

    MoveList& root = lists_[0];
    if (rootMoves != nullptr)
        root = *rootMoves;
    else
        board.GenerateMoves(root);
    // Only the turns the board copy can make and that keep the own king safe stay.
    MoveList legal;
    for (const Move& m : root) {
        if (!MakeLegal(m)) continue;
        board.Unmake();
        legal.Add(m);
    }
    root = legal;

    SearchResult result;
    if (root.size == 0) return result;
    result.found = true;
    // The root's turns in search order: at the first depth by the ordering's scores (the
    // transposition move, captures, ...), afterwards the last best first and the rest by the
    // scores of the last depth.
    TTEntry entry;
    const bool known = table_ != nullptr && table_->Probe(board.Hash(), entry);
    ordering_.Score(root, known ? entry.move : Move{}, 0, rootSide_, weights_);
    MoveOrdering::RaiseChecks(root, board);
    std::vector<std::pair<Move, int>> order;
    for (int i = 0; i < root.size; ++i)
        order.emplace_back(root.moves[i], root.scores[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    result.best = order.front().first;

    // Several lines: at each depth one pass a line over the root's turns not yet ranked, each
    // pass bringing its best to the front of the rest (the first thread's only: a helper
    // searches the best line alone).
    const int lineCount = first ? std::clamp(limits.multiPV, 1, static_cast<int>(order.size())) : 1;
    std::vector<SearchInfo> lines(lineCount > 1 ? lineCount : 0);
    const auto byScore = [](const auto& a, const auto& b) { return a.second > b.second; };
    for (int depth = 1; depth <= limits.maxDepth; ++depth) {
        if (depth > 1 &&
            (!time_.CanStartIteration() || (maxNodes_ > 0 && TotalNodes() >= maxNodes_ * 6 / 10)))
            break;
        if (SkipsDepth(depth)) continue;
        bool interrupted = false;
        bool finished = false;  // no further depth
        for (int line = 0; line < lineCount && !interrupted; ++line) {
            int alpha = -INF;
            const int beta = INF;
            Move bestThisPass;
            int bestScore = -INF;
            for (size_t i = static_cast<size_t>(line); i < order.size(); ++i) {
                const Move m = order[i].first;
                if (!MakeLegal(m)) continue;
                int score;
                const bool repeats = board.RepeatsPosition();
                if (board.IsDraw()) {
                    score = -DrawScore();
                } else if (i == static_cast<size_t>(line)) {
                    score = -Negamax(depth - 1, -beta, -alpha, 1, true);
                } else {
                    score = -Negamax(depth - 1, -alpha - 1, -alpha, 1, true);
                    if (score > alpha && !time_.Stopped())
                        score = -Negamax(depth - 1, -beta, -alpha, 1, true);
                }
                board.Unmake();
                if (repeats) score = CapRepeat(score, rootSide_);
                if (time_.Stopped()) {
                    interrupted = true;
                    break;
                }
                // Moves that failed low keep a score below the best, in their old order.
                order[i].second = score > alpha ? score : -2 * INF - static_cast<int>(i);
                if (score > bestScore) {
                    bestScore = score;
                    bestThisPass = m;
                }
                if (score > alpha) alpha = score;
            }
            if (bestThisPass.IsNone()) {
                finished = line == 0;
                break;
            }
            if (line == 0) {
                // An interrupted depth counts only when it found a better move than the last one.
                if (interrupted && result.info.depth > 0 &&
                    (bestThisPass == result.best || bestScore <= result.info.score)) {
                    finished = true;
                    break;
                }
                result.best = bestThisPass;
                result.info.depth = depth;
                result.info.score = bestScore;
                if (table_ != nullptr)
                    table_->Store(board.Hash(), bestThisPass, bestScore, depth, TTEntry::EXACT);
                result.info.pv = PrincipalVariation(bestThisPass, depth);
                result.info.nodes = TotalNodes();
                result.info.elapsedMs = time_.ElapsedMs();
                if (lineCount > 1) lines[0] = result.info;
            } else if (!interrupted) {
                SearchInfo& info = lines[line];
                info.depth = depth;
                info.score = bestScore;
                info.pv = PrincipalVariation(bestThisPass, depth);
                info.nodes = TotalNodes();
                info.elapsedMs = time_.ElapsedMs();
            }
            if (!interrupted) std::stable_sort(order.begin() + line, order.end(), byScore);
        }
        if (finished || interrupted) break;
        if (lineCount == 1) {
            if (onDepth) onDepth(result.info);
            if (result.info.score > MATE_BOUND || result.info.score < -MATE_BOUND)
                break;  // a forced mate is final
            continue;
        }
        // The lines in score order, the best of them the search's answer.
        std::stable_sort(lines.begin(), lines.end(), [](const SearchInfo& a, const SearchInfo& b) {
            return a.score > b.score;
        });
        for (int line = 0; line < lineCount; ++line) {
            lines[line].multipv = line + 1;
            lines[line].nodes = TotalNodes();
            lines[line].elapsedMs = time_.ElapsedMs();
        }
        result.info = lines[0];
        result.best = lines[0].pv.front();
        result.lines = lines;
        if (onDepth)
            for (const SearchInfo& info : lines)
                onDepth(info);
    }
    // The others stop when the first one does.
    if (first) time_.StopNow();
    shared.nodes[index_].store(nodes_, std::memory_order_relaxed);
    result.info.nodes = TotalNodes();
    result.info.elapsedMs = time_.ElapsedMs();
    return result;
}

int SearchThread::Negamax(int depth, int alpha, int beta, int ply, bool allowNull) {
    if (TimeUp()) return 0;
    const bool inCheck = board_->InCheck(board_->Side());
    if (inCheck && ply < MAX_PLY) ++depth;  // check extension
    if (depth <= 0 || ply >= MAX_PLY) return Quiescence(alpha, beta, ply, 0);

    const bool pvNode = beta - alpha > 1;
    const uint64_t key = board_->Hash();
    Move ttMove;
    TTEntry e;
    if (table_ != nullptr && table_->Probe(key, e)) {
        // The stored move only ranks this node's own turns (the ordering matches it against
        // them); it is never made as it stands.
        ttMove = e.move;
        const int s = FromTable(e.score, ply);
        if (!pvNode && e.depth >= depth &&
            (e.bound == TTEntry::EXACT || (e.bound == TTEntry::LOWER && s >= beta) ||
             (e.bound == TTEntry::UPPER && s <= alpha)))
            return s;
    }

    // The static score only where the null move or futility reads it.
    const bool pruning = selective_ && !pvNode && !inCheck && (depth >= 3 || depth == 1);
    const int staticEval = pruning ? board_->Evaluate(weights_) : 0;
    const bool placement = board_->Placement();
    // Null move: passing and still holding beta means the position is good enough.
    if (selective_ && allowNull && !pvNode && !inCheck && !placement && depth >= 3 &&
        staticEval >= beta) {
        const int r = depth >= 6 ? 3 : 2;
        board_->MakeNull();
        const int score = -Negamax(depth - 1 - r, -beta, -beta + 1, ply + 1, false);
        board_->UnmakeNull();
        if (time_.Stopped()) return 0;
        if (score >= beta && score < MATE_BOUND) return beta;
    }

    MoveList& list = lists_[ply];
    board_->GenerateMoves(list);
    ordering_.Score(list, ttMove, ply, board_->Side(), weights_);
    MoveOrdering::RaiseChecks(list, *board_);

    const int side = board_->Side();
    const int alphaIn = alpha;
    int best = -INF;
    Move bestMove;
    int searched = 0;
    const int quietLimit = 8 + 6 * depth * depth;
    int quiets = 0;
    for (int i = 0; i < list.size; ++i) {
        const Move m = MoveOrdering::PickNext(list, i);
        const bool quiet = !m.IsCapture() && list.scores[i] < (1 << 26);
        if (selective_ && quiet && !inCheck && !pvNode && searched > 0) {
            ++quiets;
            // Late quiet moves near the leaves, and quiet moves that cannot raise alpha.
            if (depth <= 3 && quiets > quietLimit) continue;
            if (depth == 1 && staticEval + FUTILITY_MARGIN <= alpha) continue;
        }
        if (!MakeLegal(m)) continue;
        int score;
        const bool repeats = board_->RepeatsPosition();
        if (board_->IsDraw()) {
            score = -DrawScore();
        } else if (searched == 0) {
            score = -Negamax(depth - 1, -beta, -alpha, ply + 1, true);
        } else {
            int reduction = 0;
            if (selective_ && quiet && !inCheck && depth >= 3 && searched >= 3)
                reduction = searched >= 12 ? 2 : 1;
            score = -Negamax(depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && reduction > 0)
                score = -Negamax(depth - 1, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && score < beta)
                score = -Negamax(depth - 1, -beta, -alpha, ply + 1, true);
        }
        board_->Unmake();
        if (repeats) score = CapRepeat(score, side);
        ++searched;
        if (time_.Stopped()) return 0;
        if (score > best) {
            best = score;
            bestMove = m;
        }
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) {
                ordering_.OnCutoff(m, ply, side, depth);
                break;
            }
        }
    }

    if (searched == 0) {
        // No turn at all: mate when in check, else a draw; in the placement phase a side
        // without a placement just waits.
        if (placement) return board_->Evaluate(weights_);
        return inCheck ? -MATE_SCORE + ply : DrawScore();
    }
    if (best == -INF) return alpha;  // every move pruned
    if (table_ != nullptr) {
        const TTEntry::Bound bound = best >= beta     ? TTEntry::LOWER
                                     : best > alphaIn ? TTEntry::EXACT
                                                      : TTEntry::UPPER;
        table_->Store(key, bestMove, ToTable(best, ply), depth, bound);
    }
    return best;
}

std::vector<Move> SearchThread::PrincipalVariation(const Move& first, int maxLength) {
    std::vector<Move> pv{first};
    int made = 0;
    if (board_->Make(first)) {
        ++made;
        TTEntry e;
        while (table_ != nullptr && static_cast<int>(pv.size()) < maxLength) {
            if (!table_->Probe(board_->Hash(), e) || e.move.IsNone()) break;
            // Only a turn the board copy derives here is followed.
            MoveList& list = lists_[MoveOrdering::MAX_PLY - 1];
            board_->GenerateMoves(list);
            const Move* found = std::find(list.begin(), list.end(), e.move);
            if (found == list.end()) break;
            const Move next = *found;
            if (!board_->Make(next)) break;
            ++made;
            pv.push_back(next);
            if (board_->IsRepetition()) break;
        }
    }
    for (int i = 0; i < made; ++i)
        board_->Unmake();
    return pv;
}

}  // namespace stackmate::master
