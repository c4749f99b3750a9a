#include "ai/master/search.h"

#include <algorithm>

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

Search::Search(const EvalWeights& weights) : weights_(weights), lists_(MoveOrdering::MAX_PLY) {}

int Search::DrawScore() const {
    return board_->Side() == rootSide_ ? -DRAW_CONTEMPT : DRAW_CONTEMPT;
}

int Search::CapRepeat(int score, int mover) const {
    // Either side may repeat once more and let the game's rule end it: the side the search plays
    // for can expect no more than the draw from it, the other side no less. A forced mate found
    // beyond it is kept: the replies that repeat were searched on the way to it.
    if (score > MATE_BOUND || score < -MATE_BOUND) return score;
    return mover == rootSide_ ? std::min(score, -DRAW_CONTEMPT) : std::max(score, DRAW_CONTEMPT);
}

bool Search::TimeUp() {
    if ((nodes_ & 1023) == 0) {
        time_.ShouldStop();
        if (maxNodes_ > 0 && nodes_ >= maxNodes_) time_.StopNow();
    }
    return time_.Stopped();
}

bool Search::MakeLegal(const Move& move) {
    const int mover = board_->Side();
    if (!board_->Make(move)) return false;
    ++nodes_;
    if (board_->InCheck(mover)) {
        board_->Unmake();
        return false;
    }
    return true;
}

SearchResult Search::Run(SearchBoard& board, const SearchLimits& limits, const MoveList* rootMoves,
                         const std::function<void(const SearchInfo&)>& onDepth) {
    board_ = &board;
    useTable_ = limits.useTranspositionTable;
    selective_ = limits.selective;
    maxNodes_ = limits.maxNodes;
    rootSide_ = board.Side();
    nodes_ = 0;
    ordering_.Clear();
    time_.Start(limits.movetimeMs, limits.stop);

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
    const TTEntry* entry = useTable_ ? table_.Probe(board.Hash()) : nullptr;
    ordering_.Score(root, entry ? entry->move : Move{}, 0, rootSide_, weights_);
    MoveOrdering::RaiseChecks(root, board);
    std::vector<std::pair<Move, int>> order;
    for (int i = 0; i < root.size; ++i)
        order.emplace_back(root.moves[i], root.scores[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    result.best = order.front().first;

    // Several lines: at each depth one pass a line over the root's turns not yet ranked, each
    // pass bringing its best to the front of the rest.
    const int lineCount = std::clamp(limits.multiPV, 1, static_cast<int>(order.size()));
    std::vector<SearchInfo> lines(lineCount > 1 ? lineCount : 0);
    const auto byScore = [](const auto& a, const auto& b) { return a.second > b.second; };
    for (int depth = 1; depth <= limits.maxDepth; ++depth) {
        if (depth > 1 &&
            (!time_.CanStartIteration() || (maxNodes_ > 0 && nodes_ >= maxNodes_ * 6 / 10)))
            break;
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
                if (useTable_)
                    table_.Store(board.Hash(), bestThisPass, bestScore, depth, TTEntry::EXACT);
                result.info.pv = PrincipalVariation(bestThisPass, depth);
                result.info.nodes = nodes_;
                result.info.elapsedMs = time_.ElapsedMs();
                if (lineCount > 1) lines[0] = result.info;
            } else if (!interrupted) {
                SearchInfo& info = lines[line];
                info.depth = depth;
                info.score = bestScore;
                info.pv = PrincipalVariation(bestThisPass, depth);
                info.nodes = nodes_;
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
            lines[line].nodes = nodes_;
            lines[line].elapsedMs = time_.ElapsedMs();
        }
        result.info = lines[0];
        result.best = lines[0].pv.front();
        result.lines = lines;
        if (onDepth)
            for (const SearchInfo& info : lines)
                onDepth(info);
    }
    result.info.nodes = nodes_;
    result.info.elapsedMs = time_.ElapsedMs();
    return result;
}

int Search::Negamax(int depth, int alpha, int beta, int ply, bool allowNull) {
    if (TimeUp()) return 0;
    const bool inCheck = board_->InCheck(board_->Side());
    if (inCheck && ply < MAX_PLY) ++depth;  // check extension
    if (depth <= 0 || ply >= MAX_PLY) return Quiescence(alpha, beta, ply, 0);

    const bool pvNode = beta - alpha > 1;
    const uint64_t key = board_->Hash();
    Move ttMove;
    if (useTable_) {
        if (const TTEntry* e = table_.Probe(key)) {
            ttMove = e->move;
            const int s = FromTable(e->score, ply);
            if (!pvNode && e->depth >= depth &&
                (e->bound == TTEntry::EXACT || (e->bound == TTEntry::LOWER && s >= beta) ||
                 (e->bound == TTEntry::UPPER && s <= alpha)))
                return s;
        }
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
    if (useTable_) {
        const TTEntry::Bound bound = best >= beta     ? TTEntry::LOWER
                                     : best > alphaIn ? TTEntry::EXACT
                                                      : TTEntry::UPPER;
        table_.Store(key, bestMove, ToTable(best, ply), depth, bound);
    }
    return best;
}

std::vector<Move> Search::PrincipalVariation(const Move& first, int maxLength) {
    std::vector<Move> pv{first};
    int made = 0;
    if (board_->Make(first)) {
        ++made;
        while (useTable_ && static_cast<int>(pv.size()) < maxLength) {
            const TTEntry* e = table_.Probe(board_->Hash());
            if (e == nullptr || e->move.IsNone()) break;
            MoveList& list = lists_[MoveOrdering::MAX_PLY - 1];
            board_->GenerateMoves(list);
            if (!list.Contains(e->move)) break;
            const Move next = e->move;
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
