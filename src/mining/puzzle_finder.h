#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/master/mate_prover.h"
#include "ai/master/move.h"
#include "ai/master/search.h"
#include "ai/master/search_board.h"
#include "game/position_file.h"
#include "mining/mined_puzzle.h"
#include "mining/mining_rules.h"

namespace stackmate::mining {

// The node budgets of the miner: every search ends by its count of nodes, never by the clock,
// so that one position always gives the same answer.
struct FinderBudgets {
    // The first search of every position, which finds the candidates.
    uint64_t screenNodes = 20000;
    // The second, longer search: the key turn confirmed, the other turns searched for a mate or
    // a close score, the defence chosen.
    uint64_t verifyNodes = 80000;
    // Each question put to the exact mate search.
    uint64_t proofNodes = 2000000;
    // Everything done for one position; past it the position is given up as unproven.
    uint64_t positionNodes = 12000000;
    // The search that looks at a found tactic's key once more, deeper, before it is kept.
    uint64_t confirmNodes = 400000;
    // The searches' threads: with one, a position always gives the same answer; with more,
    // the searches end in an order that differs from run to run (the exact search keeps one).
    int threads = 1;
};

// What the examination of one position decided.
enum class Verdict {
    FOUND,         // a puzzle
    NO_CANDIDATE,  // no short forced mate and no winning turn
    NOT_UNIQUE,    // another turn of the solver's also mates
    CLOSE_SECOND,  // a tactic whose second-best turn scores too close to the best
    NOT_WINNING,   // a tactic that no longer wins after the defender's reply
    UNPROVEN,      // the exact search could not settle it within its budget
    RULES_DIFFER,  // on its line the game's rules and the board copy's differ (or a pawn
                   // could promote, which the board copy never does)
};
const char* VerdictName(Verdict verdict);

struct Finding {
    Verdict verdict = Verdict::NO_CANDIDATE;
    // What the first search made of the position: nothing, or a candidate of that kind.
    std::optional<MinedPuzzle::Kind> candidate;
    std::optional<MinedPuzzle> puzzle;
    uint64_t nodes = 0;  // searched and proved for this position
};

// The rules of a mined puzzle (docs/puzzles.md explains them). At every position of a kept
// line the board copy the searches play on and the game's live rules must give the side to
// move the same turns, and no turn may promote a pawn (the board copy never promotes):
// - a mate: the first search finds a mate in at most MAX_MATE_TURNS of the solver's turns; the
//   exact search proves the key turn mates in that many and that no other turn mates in up to
//   EXACT_TURNS; a second, longer search over every other turn finds no mate at all. After
//   the key, the defence is the search's reply, and with it (when the solver has at most
//   EXACT_TURNS left) every other reply that holds out as long, as long as there are at most
//   MAX_CASES; each kept reply must leave the solver one mating turn again, down to the mate.
// - a tactic: the longer search of two lines scores the best turn at least TACTIC_WIN and the
//   best other turn at least TACTIC_MARGIN below it and below TACTIC_WIN; after the search's reply
//   the solver still wins by TACTIC_WIN, and the line goes on while the solver's next turn is again
//   the only winning one by that margin, up to MAX_TACTIC_TURNS of the solver's.
class PuzzleFinder {
  public:
    static constexpr int MAX_MATE_TURNS = 5;
    static constexpr int EXACT_TURNS = 2;
    static constexpr int MAX_CASES = 3;
    static constexpr int TACTIC_WIN = 300;
    static constexpr int TACTIC_MARGIN = 300;
    static constexpr int MAX_TACTIC_TURNS = 3;

    PuzzleFinder(const MiningRules& rules, const FinderBudgets& budgets);

    // Examines the position (side 0 to move, scripted), which must be a free-move position.
    Finding Examine(const PositionFile& position);
    // A found tactic looked at once more by a search of two lines of `confirmNodes` from its
    // position: its `key` is still the best turn, it still wins, and every other turn is still
    // clearly worse. False when a deeper look no longer sees one winning turn.
    bool KeyHoldsDeeper(const PositionFile& position, const PuzzleEntry& key);

  private:
    using Line = std::vector<master::Move>;
    // A search of the board's position among `turns` only, by node budget, for its `lines`
    // best lines (the search's several lines: with 2, the best turn and the best of the others);
    // `keyNodes`, when given, learns the nodes after which the best turn did not change any more.
    master::SearchResult SearchAmong(const master::MoveList& turns, uint64_t nodes,
                                     uint64_t* keyNodes = nullptr, int lines = 1);
    bool OverBudget() const;
    uint64_t NodesSoFar() const;

    // The lines of a mate in at most `turns` from the board's position, `hint` the turn the
    // search found first.
    Verdict MateLines(int turns, const master::Move& hint, std::vector<Line>& lines);
    // The key turn of a mate: the hint proven, no other turn mating; `turns` shortened when
    // the key mates sooner.
    Verdict MateKey(const master::MoveList& legal, const master::Move& key, int& turns);
    // The replies after the key (made on the board) that the puzzle plays, main one first,
    // among the defender's legal `replies`.
    std::vector<master::Move> KeptDefences(int turns, const master::MoveList& replies);
    // What the miner proves here holds in the game: both forms of the rules give the side to
    // move the same turns, and none of them would promote.
    bool SoundHere(const master::MoveList& legal);
    Verdict TacticLine(Line& line, uint64_t& keyNodes);
    // The solver's best turn of a two-line search scores at least TACTIC_WIN and every other
    // clearly less; else `why` tells how it fails.
    static bool OnlyWinningTurn(const master::SearchResult& twoLines, Verdict& why);

    const MiningRules& rules_;
    FinderBudgets budgets_;
    master::SearchBoard board_;
    master::Search search_;
    master::MateProver prover_;
    uint64_t searchNodes_ = 0;  // searched for the position so far
    uint64_t proverStart_ = 0;  // the prover's count when the position began
};

}  // namespace stackmate::mining
