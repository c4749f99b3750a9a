/*
 * Takes one position at a time from set-up to verdict: a cheap screening search sorts it into
 * mate, tactic or nothing, the matching line builder settles the verdict, and only a found line is
 * given themes and a rating. The board, the search with its table and the prover are members that
 * live on between positions, so Examine resets or clears them before it searches. The themes are
 * read from the same board afterwards, so the line builders have to leave it at the starting
 * position.
 */
#include "mining/puzzle_finder.h"

#include "mining/puzzle_position.h"
#include "mining/themes.h"

namespace stackmate::mining {

namespace {
// The search's table: enough for the budgets of the miner, and cleared for every position.
constexpr int TABLE_LOG2_ENTRIES = 16;
}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::FOUND:
            return "found";
        case Verdict::NO_CANDIDATE:
            return "no-candidate";
        case Verdict::NOT_UNIQUE:
            return "not-unique";
        case Verdict::CLOSE_SECOND:
            return "close-second";
        case Verdict::NOT_WINNING:
            return "not-winning";
        case Verdict::UNPROVEN:
            return "unproven";
        case Verdict::RULES_DIFFER:
            return "rules-differ";
    }
    return "";
}

PuzzleFinder::PuzzleFinder(const MiningRules& rules, const FinderBudgets& budgets)
    : rules_(rules), budgets_(budgets), prover_(budgets.proofNodes) {
    search_.Table().Resize(TABLE_LOG2_ENTRIES);
}

uint64_t PuzzleFinder::NodesSoFar() const {
    // The prover counts on across positions, so its count at the start is subtracted: 500 nodes
    // searched and a prover gone from 600 to 900 give 800.
    return searchNodes_ + (prover_.Nodes() - proverStart_);
}

bool PuzzleFinder::SoundHere(const master::MoveList& legal) {
    for (const master::Move& m : legal)
        if (PromotesInGame(board_, m)) return false;
    return RuleFormsAgree(board_);
}

bool PuzzleFinder::OverBudget() const {
    // Asked between searches, so a single search can carry the count past the limit before anyone
    // notices.
    return NodesSoFar() > budgets_.positionNodes;
}

master::SearchResult PuzzleFinder::SearchAmong(const master::MoveList& turns, uint64_t nodes,
                                               uint64_t* keyNodes, int lines) {
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxNodes = nodes;
    limits.threads = budgets_.threads;
    limits.multiPV = lines;
    std::vector<std::pair<master::Move, uint64_t>> depths;
    const master::SearchResult result =
        search_.Run(board_, limits, &turns, [&](const master::SearchInfo& info) {
            // Only reports of the best line count; an entry for the second line would break the
            // unbroken run that is read backwards below.
            if (!info.pv.empty() && info.multipv <= 1)
                depths.emplace_back(info.pv.front(), info.nodes);
        });
    searchNodes_ += search_.Nodes();
    if (keyNodes != nullptr) {
        // The nodes of the first depth from which the best turn stayed the final one.
        *keyNodes = result.info.nodes;
        // With best turns A, B, B reported at 100, 400 and 900 nodes and B the result, the walk
        // goes from 900 to 400 and stops at A, giving 400.
        for (auto it = depths.rbegin(); it != depths.rend() && it->first == result.best; ++it)
            *keyNodes = it->second;
    }
    return result;
}

Finding PuzzleFinder::Examine(const PositionFile& position) {
    Finding finding;
    PuzzlePosition start;
    std::string error;
    if (!start.Build(position, rules_, error)) return finding;
    start.ResetSearchBoard(board_);
    search_.Table().Clear();
    searchNodes_ = 0;
    proverStart_ = prover_.Nodes();

    master::MoveList legal;
    LegalTurns(board_, legal);
    if (legal.size == 0) return finding;
    uint64_t keyNodes = 0;
    const master::SearchResult first = SearchAmong(legal, budgets_.screenNodes, &keyNodes);

    MinedPuzzle puzzle;
    int mateTurns = 0;
    if (master::MateDistance(first.info.score, mateTurns)) {
        // A mate distance outside the range keeps the default NO_CANDIDATE, but its nodes are
        // still reported.
        if (mateTurns < 1 || mateTurns > MAX_MATE_TURNS) {
            finding.nodes = NodesSoFar();
            return finding;
        }
        puzzle.kind = MinedPuzzle::Kind::MATE;
        finding.candidate = puzzle.kind;
        finding.verdict = MateLines(mateTurns, first.best, puzzle.lines);
    } else if (first.info.score >= TACTIC_WIN) {
        puzzle.kind = MinedPuzzle::Kind::TACTIC;
        finding.candidate = puzzle.kind;
        Line line;
        // A found tactic gets keyNodes from its longer search; a mate keeps the figure of the
        // screening search.
        finding.verdict = TacticLine(line, keyNodes);
        puzzle.lines = {line};
    }
    finding.nodes = NodesSoFar();
    if (finding.verdict != Verdict::FOUND) return finding;

    puzzle.position = position;
    // Counts the solver's turns in a line that starts and ends with one: 3 moves give 2, 5 give 3.
    puzzle.length = static_cast<int>(puzzle.lines.front().size() + 1) / 2;
    puzzle.themes = ReadThemes(board_, puzzle.kind, puzzle.lines.front());
    puzzle.keyNodes = keyNodes;
    puzzle.rating = PuzzleRating(puzzle.kind, puzzle.length, puzzle.keyNodes);
    finding.puzzle = std::move(puzzle);
    return finding;
}

}  // namespace stackmate::mining
