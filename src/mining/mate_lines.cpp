// The lines of a mined mate: the key turn proven and alone, the defences kept, and the same
// again after each of them down to the mate.
#include "mining/puzzle_finder.h"
#include "mining/puzzle_position.h"

namespace stackmate::mining {

namespace {
// The search found the side to move a mate in at most `turns` of its turns.
bool MatesWithin(const master::SearchResult& result, int turns) {
    int distance = 0;
    return result.found && master::MateDistance(result.info.score, distance) && distance > 0 &&
           distance <= turns;
}
}  // namespace

Verdict PuzzleFinder::MateKey(const master::MoveList& legal, const master::Move& key, int& turns) {
    using master::Proof;
    if (!legal.Contains(key)) return Verdict::UNPROVEN;
    const Proof proof = prover_.MatesWith(board_, key, turns);
    if (proof != Proof::YES) return Verdict::UNPROVEN;
    // The key may mate sooner than the search said.
    for (int shorter = 1; shorter < turns && shorter <= EXACT_TURNS; ++shorter)
        if (prover_.MatesWith(board_, key, shorter) == Proof::YES) {
            turns = shorter;
            break;
        }
    // No other turn mates as soon (exactly) ...
    const int exact = std::min(turns, EXACT_TURNS);
    for (const master::Move& other : legal) {
        if (other == key) continue;
        const Proof p = prover_.MatesWith(board_, other, exact);
        if (p == Proof::YES) return Verdict::NOT_UNIQUE;
        if (p == Proof::UNKNOWN || OverBudget()) return Verdict::UNPROVEN;
    }
    // ... nor within the turns left beyond those, as far as a longer search of two lines sees.
    if (turns > exact) {
        const master::SearchResult two = SearchAmong(legal, budgets_.verifyNodes, nullptr, 2);
        for (const master::SearchInfo& line : two.lines) {
            int distance = 0;
            if (!line.pv.empty() && !(line.pv.front() == key) &&
                master::MateDistance(line.score, distance) && distance > 0 && distance <= turns)
                return Verdict::NOT_UNIQUE;
        }
    }
    return OverBudget() ? Verdict::UNPROVEN : Verdict::FOUND;
}

std::vector<master::Move> PuzzleFinder::KeptDefences(int turns, const master::MoveList& replies) {
    if (replies.size == 0) return {};
    const master::Move main = SearchAmong(replies, budgets_.screenNodes).best;
    std::vector<master::Move> kept{main};
    // Every reply holds out as long as the main one when one mate is left; otherwise the
    // exact search tells, while it is cheap.
    if (turns - 1 > EXACT_TURNS) return kept;
    for (const master::Move& reply : replies) {
        if (reply == main) continue;
        bool holds = turns - 1 <= 1;
        if (!holds && board_.Make(reply)) {
            holds = prover_.Mates(board_, turns - 2) == master::Proof::NO;
            board_.Unmake();
        }
        if (!holds) continue;
        kept.push_back(reply);
        if (static_cast<int>(kept.size()) > MAX_CASES) return {main};
    }
    return kept;
}

Verdict PuzzleFinder::MateLines(int turns, const master::Move& hint, std::vector<Line>& lines) {
    master::MoveList legal;
    LegalTurns(board_, legal);
    if (!SoundHere(legal)) return Verdict::RULES_DIFFER;
    const Verdict key = MateKey(legal, hint, turns);
    if (key != Verdict::FOUND) return key;
    board_.Make(hint);
    master::MoveList replies;
    LegalTurns(board_, replies);
    if (!SoundHere(replies)) {
        board_.Unmake();
        return Verdict::RULES_DIFFER;
    }
    if (turns == 1) {
        board_.Unmake();
        lines.push_back({hint});
        return Verdict::FOUND;
    }
    const std::vector<master::Move> defences = KeptDefences(turns, replies);
    Verdict verdict = defences.empty() ? Verdict::UNPROVEN : Verdict::FOUND;
    for (size_t d = 0; d < defences.size() && verdict == Verdict::FOUND; ++d) {
        if (!board_.Make(defences[d])) continue;
        master::MoveList next;
        LegalTurns(board_, next);
        const master::SearchResult found = SearchAmong(next, budgets_.screenNodes);
        std::vector<Line> after;
        const Verdict sub = MatesWithin(found, turns - 1)
                                ? MateLines(turns - 1, found.best, after)
                                : MateLines(turns - 1, master::Move{}, after);
        board_.Unmake();
        // The main defence must lead to a puzzle; another that does not is left out.
        if (sub != Verdict::FOUND) {
            if (d == 0) verdict = sub;
            continue;
        }
        for (Line& line : after) {
            line.insert(line.begin(), {hint, defences[d]});
            lines.push_back(std::move(line));
        }
    }
    board_.Unmake();
    if (verdict != Verdict::FOUND) lines.clear();
    return verdict;
}

}  // namespace stackmate::mining
