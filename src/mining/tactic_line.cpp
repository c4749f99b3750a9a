// The line of a mined tactic: the only winning turn, the search's reply, and again while the
// solver's next turn stays the only winning one.
#include "mining/puzzle_finder.h"
#include "mining/puzzle_position.h"

namespace stackmate::mining {

namespace {
bool IsMate(const master::SearchResult& result) {
    return result.info.score > master::MATE_BOUND || result.info.score < -master::MATE_BOUND;
}
}  // namespace

bool PuzzleFinder::OnlyWinningTurn(const master::MoveList& legal, const master::SearchResult& best,
                                   Verdict& why) {
    why = Verdict::NO_CANDIDATE;
    if (!best.found || IsMate(best) || best.info.score < TACTIC_WIN) return false;
    const master::MoveList others = Without(legal, best.best);
    if (others.size == 0) return true;
    const master::SearchResult second = SearchAmong(others, budgets_.verifyNodes);
    if (second.info.score > master::MATE_BOUND) {
        why = Verdict::NOT_UNIQUE;
        return false;
    }
    why = Verdict::CLOSE_SECOND;
    return second.info.score <= best.info.score - TACTIC_MARGIN && second.info.score < TACTIC_WIN;
}

Verdict PuzzleFinder::TacticLine(const master::SearchResult& first, Line& line,
                                 uint64_t& keyNodes) {
    master::MoveList legal;
    LegalTurns(board_, legal);
    // The second-best turn is looked for cheaply first: most candidates fall there.
    if (const master::MoveList others = Without(legal, first.best); others.size > 0) {
        const master::SearchResult second = SearchAmong(others, budgets_.screenNodes);
        if (second.info.score > first.info.score - TACTIC_MARGIN || second.info.score >= TACTIC_WIN)
            return Verdict::CLOSE_SECOND;
    }
    const master::SearchResult key = SearchAmong(legal, budgets_.verifyNodes, &keyNodes);
    if (key.info.score > master::MATE_BOUND) return Verdict::NO_CANDIDATE;  // a mate, not a tactic
    Verdict why;
    if (!OnlyWinningTurn(legal, key, why)) return why;
    if (!SoundHere(legal)) return Verdict::RULES_DIFFER;

    line = {key.best};
    int made = 0;
    Verdict verdict = Verdict::FOUND;
    while (true) {
        board_.Make(line.back());
        ++made;
        master::MoveList replies;
        LegalTurns(board_, replies);
        if (!SoundHere(replies)) {
            verdict = Verdict::RULES_DIFFER;
            break;
        }
        if (replies.size == 0) break;  // no reply at all: the solver has won already
        const master::SearchResult defence = SearchAmong(replies, budgets_.verifyNodes);
        // The solver must still win after the best reply.
        if (-defence.info.score < TACTIC_WIN) {
            verdict = Verdict::NOT_WINNING;
            break;
        }
        if (static_cast<int>(line.size() + 1) / 2 >= MAX_TACTIC_TURNS || OverBudget()) break;
        board_.Make(defence.best);
        master::MoveList next;
        LegalTurns(board_, next);
        const master::SearchResult follow = SearchAmong(next, budgets_.verifyNodes);
        Verdict unused;
        if (!OnlyWinningTurn(next, follow, unused) || !SoundHere(next)) {
            board_.Unmake();
            break;
        }
        ++made;
        line.push_back(defence.best);
        line.push_back(follow.best);
    }
    for (int k = 0; k < made; ++k)
        board_.Unmake();
    if (OverBudget()) return Verdict::UNPROVEN;
    return verdict;
}

}  // namespace stackmate::mining
