/*
 * Grades the turns of a finished game by searching its positions in order and comparing
 * neighbours. The score of one position gives the best turn there, and the score of the next,
 * turned round to the mover, gives the worth of the turn played. Both become expected scores, and
 * their difference decides the class of the turn and later its accuracy in the summary. A set stop
 * flag ends the run between positions, and the turns already reported stand.
 */
#include "ai/master/review.h"

#include <algorithm>
#include <cmath>

#include "rules/board_view.h"

namespace stackmate::master {

namespace {

// The logistic's scale: a lead of this much is e : 1 in expected score.
constexpr double WIN_SCALE = 300.0;

// A score of the position after a turn, for its side to move, seen from the mover of that turn
// and one ply back, so that a mate counts the mover's own turn as the best turn's score does.
int FromMover(int nextScore, bool sameSide) {
    // The same side can move twice in a row, since player 0 opens the free moves even after
    // placing the last piece; the score then keeps its sign.
    const int score = sameSide ? nextScore : -nextScore;
    // If the turn mates, the next position scores -1000000, which becomes 1000000 and then 999999,
    // the score of a mate in one. Without the step the best turn and an equal one played would
    // differ by a ply.
    if (score > MATE_BOUND) return score - 1;
    if (score < -MATE_BOUND) return score + 1;
    return score;
}

bool Stopped(const ReviewLimits& limits) {
    // Relaxed order is enough because the flag is read alone and guards no other data.
    return limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed);
}

}  // namespace

std::string_view TurnClassName(TurnClass c) {
    switch (c) {
        case TurnClass::BEST:
            return "best";
        case TurnClass::GOOD:
            return "good";
        case TurnClass::INACCURACY:
            return "inaccuracy";
        case TurnClass::MISTAKE:
            return "mistake";
        case TurnClass::BLUNDER:
            return "blunder";
    }
    return "good";
}

double WinProbability(int score) {
    if (score > MATE_BOUND) return 1.0;
    if (score < -MATE_BOUND) return 0.0;
    // An even score gives 0.5 and a lead of 300 about 0.73, so falling from 300 to 0 loses about
    // 0.23, a blunder.
    return 1.0 / (1.0 + std::exp(-static_cast<double>(score) / WIN_SCALE));
}

TurnClass ClassifyLoss(double loss, bool playedBest) {
    if (playedBest) return TurnClass::BEST;
    // The limits are tested from the largest down, so that a loss of 0.25 stops here and does not
    // count as a mere mistake.
    if (loss >= BLUNDER_LOSS) return TurnClass::BLUNDER;
    if (loss >= MISTAKE_LOSS) return TurnClass::MISTAKE;
    if (loss >= INACCURACY_LOSS) return TurnClass::INACCURACY;
    return TurnClass::GOOD;
}

double TurnAccuracy(double loss) {
    const double a = 103.1668 * std::exp(-4.354 * loss) - 3.1669;
    // The curve leaves the range at its far end: a loss of 1 gives about -1.8, which becomes 0.
    return std::clamp(a, 0.0, 100.0);
}

SideSummary Summarise(const std::vector<TurnReview>& turns, int side) {
    SideSummary summary;
    double sum = 0;
    int count = 0;
    for (const TurnReview& t : turns) {
        if (t.side != side) continue;
        sum += TurnAccuracy(t.loss);
        ++count;
        summary.blunders += t.turnClass == TurnClass::BLUNDER;
        summary.mistakes += t.turnClass == TurnClass::MISTAKE;
        summary.inaccuracies += t.turnClass == TurnClass::INACCURACY;
    }
    // A side without turns keeps the default accuracy, which also avoids a division by zero.
    if (count > 0) summary.accuracy = sum / count;
    return summary;
}

GameReview::Scored GameReview::ScorePosition(const ReviewInput& input,
                                             const ReviewPosition& position,
                                             const ReviewLimits& limits) {
    Scored scored;
    // A finished game is scored without a search and leaves `best` empty, which Run checks for.
    if (position.outcome == PositionOutcome::MATED) {
        scored.score = -MATE_SCORE;
        return scored;
    }
    if (position.outcome == PositionOutcome::DRAWN) return scored;
    BoardView view(position.board, position.reserves, input.format, {}, input.patterns);
    view.UpdateBoardStats();
    board_.Reset(view, position.side, position.placement, position.recent);
    MoveList root;
    for (const Move& m : position.legal)
        root.Add(m);
    SearchLimits searchLimits;
    // A node budget switches the clock off (0 means no time limit), so that the speed of the
    // machine cannot change the result.
    searchLimits.movetimeMs = limits.nodes > 0 ? 0 : limits.movetimeMs;
    searchLimits.maxNodes = limits.nodes;
    searchLimits.stop = limits.stop;
    searchLimits.threads = limits.threads;
    const SearchResult result = search_.Run(board_, searchLimits, &root);
    if (!result.found) {
        // No turn the search can make: mated when in check, else drawn.
        scored.score = board_.InCheck(position.side) ? -MATE_SCORE : 0;
        return scored;
    }
    scored.score = result.info.score;
    scored.best = result.best;
    scored.pv = result.info.pv;
    if (scored.pv.empty()) scored.pv.push_back(result.best);
    return scored;
}

bool GameReview::Run(const ReviewInput& input, const ReviewLimits& limits,
                     const TurnListener& onTurn, const ProgressListener& onProgress) {
    const int positions = static_cast<int>(input.positions.size());
    Scored previous;
    for (int i = 0; i < positions; ++i) {
        if (Stopped(limits)) return false;
        const ReviewPosition& position = input.positions[i];
        Scored scored = ScorePosition(input, position, limits);
        // A search cut short by the stop is not a score.
        if (Stopped(limits)) return false;
        if (onProgress) onProgress(i + 1, positions);
        // Position i completes turn i, so the first position only supplies the score to compare
        // with.
        if (i > 0) {
            const ReviewPosition& before = input.positions[i - 1];
            TurnReview turn;
            turn.turn = i;
            turn.side = before.side;
            turn.played = before.played;
            // With no best turn to compare with, the played turn stands in for it and is classed
            // as best with no loss.
            turn.best = previous.best.IsNone() ? before.played : previous.best;
            turn.bestScore = previous.score;
            turn.pv = previous.pv;
            const bool playedBest = turn.best == turn.played;
            if (playedBest) {
                // The score already found is reused, because a second search one ply later could
                // differ and show a loss for the best turn itself.
                turn.score = turn.bestScore;
            } else {
                turn.score = FromMover(scored.score, position.side == before.side);
                // The later search may rate the played turn above the best one; such a gain counts
                // as no loss.
                turn.loss =
                    std::max(0.0, WinProbability(turn.bestScore) - WinProbability(turn.score));
            }
            turn.turnClass = ClassifyLoss(turn.loss, playedBest);
            if (onTurn) onTurn(turn);
        }
        previous = std::move(scored);
    }
    return true;
}

}  // namespace stackmate::master
