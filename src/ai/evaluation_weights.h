#pragma once

namespace stackmate {

// What each term of the search's evaluation is worth. A candidate's score is the sum of the
// terms that apply to it; higher is better, a penalty is subtracted.
struct EvaluationWeights {
    // A move that gives material away for nothing, or a trade that loses.
    int badMove = 20000;
    // A plain move (no term of its own).
    int goodMove = 0;
    // A piece that can reach the enemy king next, or a king hunt that comes close.
    int attacked = 1000;
    // Per point of the opponent's hanging material (full evaluation).
    int material = 10;
    // Taking a piece at all, on top of its worth.
    int capture = 3500;
    // Giving check.
    int check = 6000;
    // A tier's bonus when stacking (kept for the placement's tuning).
    int bonusTiering = 100;
    // Beyond every other term: a mate given, or a move that leaves no move at all.
    int maxScore = 999999;

    // A threat against the own king that the move leaves standing.
    int unsafeKing = 10000;
    // A stack that wastes a piece: an archer on an own archer, a pawn raised on the first or
    // last rank; a piece that leaves the tower below it lost; a check that can be answered.
    int wastedStack = 5000;
    // Per square of distance, a king out of its shelter moving away from its rear row.
    int kingShelterDistance = 200;
    // While the opponent has many pieces: a king stepping back, or a piece advancing from the
    // rear row into the middle.
    int advance = 100;
    // Per square of distance to the enemy king, a movable piece in the endgame (times its
    // tier + 1); lone pawns and spies on the ground do not count.
    int endgamePull = 150;
    // The captured piece's worth is multiplied by this, minus the mover's worth, and the whole
    // by captureScale.
    int captureWorth = 20;
    int captureScale = 15;
    // A second attacker on the enemy king.
    int doubleCheck = 3000;
    // Per point of attacked enemy material, per square the side wins, per point of own
    // material under attack.
    int attackedEnemyMaterial = 50;
    int safeZone = 15;
    int attackedOwnMaterial = 200;
    // Per point of the own highest hanging piece: levels 1 and 2, and the full evaluation.
    int hangingQuick = 500;
    int hangingFull = 600;

    // The king box around the enemy king: a covering piece that is itself lost, per blocked
    // neighbour, and the box closed on every side.
    int lostBoxCover = 10000;
    int blockedNeighbour = 400;
    int closedBox = 10500;

    // The opponent's reserve and board pieces from which the endgame starts (below it).
    int endgamePieces = 20;
};

inline constexpr EvaluationWeights WEIGHTS{};

}  // namespace stackmate
