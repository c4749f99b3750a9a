#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ai/master/move.h"
#include "ai/master/search.h"
#include "rules/board.h"
#include "rules/compiled_patterns.h"
#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"

namespace stackmate::master {

// How a position of a reviewed game stands for its side to move.
enum class PositionOutcome { PLAYING, MATED, DRAWN };

// One position of a reviewed game: the towers and reserves before a turn, the side to move, the
// recent turns the repetition rule reads (newest at the back), the turns the game's live rules
// allow there and the turn that was played (none in the last position).
struct ReviewPosition {
    Board board;
    std::array<UnassignedPieces, 2> reserves;
    int side = 0;
    bool placement = false;
    std::vector<PlayerTurns> recent;
    std::vector<Move> legal;
    Move played;
    PositionOutcome outcome = PositionOutcome::PLAYING;
};

// A whole game to review: its positions in order (one more than the turns played) over one
// pattern table. The pieces the positions point to belong to the caller and must outlive the
// review.
struct ReviewInput {
    const RulePatterns* patterns = nullptr;
    int format = 0;
    std::vector<ReviewPosition> positions;
    int Turns() const { return positions.empty() ? 0 : static_cast<int>(positions.size()) - 1; }
};

enum class TurnClass { BEST, GOOD, INACCURACY, MISTAKE, BLUNDER };

// The word a review line prints for a class: "best", "good", "inaccuracy", "mistake", "blunder".
std::string_view TurnClassName(TurnClass c);

// What the review found of one turn. Scores are from the mover's side, mates as the search
// gives them (see MateDistance), one ply back for the score after the turn, so that a turn that
// mates at once scores "mate 1" whether it was played or only found.
struct TurnReview {
    int turn = 0;  // 1 for the first turn of the game
    int side = 0;
    Move played;
    int score = 0;  // after the turn played
    Move best;
    int bestScore = 0;  // after the best turn
    double loss = 0;    // in expected score, 0 .. 1
    TurnClass turnClass = TurnClass::BEST;
    std::vector<Move> pv;  // the line the search expects, from the best turn
};

// The expected score of the side whose score it is: mates 1 and 0, otherwise the logistic
// 1 / (1 + e^(-score / 300)), the same for every turn (300 is about a piece).
double WinProbability(int score);

// The classes by the loss in expected score: below 0.05 good, from 0.05 an inaccuracy, from
// 0.10 a mistake, from 0.20 a blunder; the search's own best turn is "best" whatever the loss.
inline constexpr double INACCURACY_LOSS = 0.05;
inline constexpr double MISTAKE_LOSS = 0.10;
inline constexpr double BLUNDER_LOSS = 0.20;
TurnClass ClassifyLoss(double loss, bool playedBest);

// One side's figures over a game: the mean of the turns' accuracies, each
// 103.1668 e^(-4.354 loss) - 3.1669 kept to 0 .. 100 (100 for no loss, about 40 for a loss of
// 0.2), and the count of each bad class. A side without turns is 100 accurate.
struct SideSummary {
    double accuracy = 100;
    int blunders = 0;
    int mistakes = 0;
    int inaccuracies = 0;
};
double TurnAccuracy(double loss);
SideSummary Summarise(const std::vector<TurnReview>& turns, int side);

struct ReviewLimits {
    int movetimeMs = 1000;  // per position, when no node budget is given
    uint64_t nodes = 0;     // a node budget per position instead of the time: the same review on
                            // every run and machine
    // Search threads sharing the table (SearchLimits::threads); with more than one the review
    // may differ from run to run.
    int threads = 1;
    const std::atomic<bool>* stop = nullptr;  // an outside stop, polled while searching
};

// Reviews a game with the Master search: every position once, its best turn and score; the
// score after a turn is the next position's, seen from the mover. One search (and its
// transposition table) serves the whole game, so a node budget gives the same review twice.
class GameReview {
  public:
    // Hears of every turn as its review is complete, in order, and of the positions searched
    // so far (1 .. positions).
    using TurnListener = std::function<void(const TurnReview&)>;
    using ProgressListener = std::function<void(int searched, int positions)>;

    // Every turn of `input` in order; stops early (with the turns done) when the outside stop
    // is set. False when it was stopped before the end.
    bool Run(const ReviewInput& input, const ReviewLimits& limits, const TurnListener& onTurn,
             const ProgressListener& onProgress = {});

  private:
    struct Scored {
        int score = 0;  // for the side to move
        Move best;
        std::vector<Move> pv;
    };
    Scored ScorePosition(const ReviewInput& input, const ReviewPosition& position,
                         const ReviewLimits& limits);

    Search search_;
    SearchBoard board_;
};

}  // namespace stackmate::master
