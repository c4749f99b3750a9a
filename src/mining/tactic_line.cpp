// The line of a mined tactic: the only winning turn, the search's reply, and again while the
// solver's next turn stays the only winning one.
#include "mining/puzzle_finder.h"
#include "mining/puzzle_position.h"

namespace stackmate::mining {

namespace {
bool IsMate(int score) {
    return score > master::MATE_BOUND || score < -master::MATE_BOUND;
}
}  // namespace

bool PuzzleFinder::OnlyWinningTurn(const master::SearchResult& twoLines, Verdict& why) {
    why = Verdict::NO_CANDIDATE;
    if (!twoLines.found || IsMate(twoLines.info.score) || twoLines.info.score < TACTIC_WIN)
        return false;
    if (twoLines.lines.size() < 2) return true;  // the only turn there is
    const int second = twoLines.lines[1].score;
    if (second > master::MATE_BOUND) {
        why = Verdict::NOT_UNIQUE;
        return false;
    }
    why = Verdict::CLOSE_SECOND;
    return second <= twoLines.info.score - TACTIC_MARGIN && second < TACTIC_WIN;
}

Verdict PuzzleFinder::TacticLine(Line& line, uint64_t& keyNodes) {
    master::MoveList legal;
    LegalTurns(board_, legal);
    Verdict why;
    // The second-best turn is looked for cheaply first: most candidates fall there.
    if (!OnlyWinningTurn(SearchAmong(legal, budgets_.screenNodes, nullptr, 2), why)) return why;
    const master::SearchResult key = SearchAmong(legal, budgets_.verifyNodes, &keyNodes, 2);
    if (key.info.score > master::MATE_BOUND) return Verdict::NO_CANDIDATE;  // a mate, not a tactic
    if (!OnlyWinningTurn(key, why)) return why;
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
        const master::SearchResult follow = SearchAmong(next, budgets_.verifyNodes, nullptr, 2);
        Verdict unused;
        if (!OnlyWinningTurn(follow, unused) || !SoundHere(next)) {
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

bool PuzzleFinder::KeyHoldsDeeper(const PositionFile& position, const PuzzleEntry& key) {
    PuzzlePosition start;
    std::string error;
    if (!start.Build(position, rules_, error)) return false;
    start.ResetSearchBoard(board_);
    search_.Table().Clear();
    master::MoveList legal;
    LegalTurns(board_, legal);
    const master::SearchResult deeper = SearchAmong(legal, budgets_.confirmNodes, nullptr, 2);
    Verdict unused;
    if (!deeper.found) return false;
    const PuzzleEntry best = EntryOf(deeper.best);
    return best.type == key.type && best.from == key.from && best.to == key.to &&
           OnlyWinningTurn(deeper, unused);
}

}  // namespace stackmate::mining
