#pragma once

#include <array>

namespace stackmate::master {

// Every weight of the Master evaluation, in hundredths of a pawn. The values committed in
// MASTER_WEIGHTS are the tuned ones (docs/master.md says how they were found).
struct EvalWeights {
    // Value of a top piece by kind (KING .. PROMOTED_PAWN) and the tier it stands on.
    std::array<std::array<int, 3>, 14> pieceOnTier;
    // A covered piece (not the top of its tower) is worth this percentage of its tier-0 value.
    int coveredPercent;
    // A reserve piece is worth this percentage of its tier-0 value.
    int reservePercent;
    // Own top piece above an enemy piece: the enemy piece is locked in.
    int lockedEnemy;
    // Per legal destination of a side's pieces.
    int mobility;
    // Per enemy attack on a square next to the king.
    int kingZoneAttack;
    // Per square next to the king the king could step to (empty and not attacked).
    int kingEscape;
    // A king with no escape square at all.
    int kingBoxed;
    // The side to move is in check.
    int inCheck;
    // Per own attack on a square next to the enemy king.
    int kingPressure;
    // 8x8: a pawn one, two or three ranks short of its promotion rows.
    std::array<int, 3> promotionThreat;
    // The side to move's pieces attacked more often than defended: this percentage of the most
    // valuable one is lost (the opponent's pieces in that state are left to the quiescence search).
    int hangingPercent;
    // The side to move.
    int tempo;
    // A won ending: a side ahead by at least mopUpMargin of material against at most
    // mopUpPieces enemy pieces (king and reserve included) gains mopUpEdge per step the enemy
    // king stands from the centre and mopUpNear per step its own king is nearer to it than the
    // board's width and height, so that it drives the king to a corner for the mate.
    int mopUpMargin;
    int mopUpPieces;
    int mopUpEdge;
    int mopUpNear;
};

inline constexpr EvalWeights MASTER_WEIGHTS{
    .pieceOnTier = {{
        {0, 0, 0},        // KING
        {100, 107, 115},  // PAWN
        {250, 252, 255},  // FORTRESS
        {400, 420, 440},  // SPY
        {450, 450, 450},  // CAPTAIN (moves as the piece below it)
        {350, 387, 437},  // CANNON
        {300, 325, 375},  // MUSKETEER
        {350, 367, 382},  // KNIGHT
        {300, 312, 375},  // SAMURAI
        {350, 387, 425},  // ARCHER
        {200, 215, 230},  // MAJOR_GENERAL
        {250, 267, 282},  // LIEUTENANT_GENERAL
        {350, 362, 387},  // GENERAL
        {900, 950, 975}   // PROMOTED_PAWN
    }},
    .coveredPercent = 90,
    .reservePercent = 95,
    .lockedEnemy = 40,
    .mobility = 3,
    .kingZoneAttack = 18,
    .kingEscape = 12,
    .kingBoxed = 40,
    .inCheck = 40,
    .kingPressure = 6,
    .promotionThreat = {{120, 70, 30}},
    .hangingPercent = 30,
    .tempo = 15,
    .mopUpMargin = 300,
    .mopUpPieces = 3,
    .mopUpEdge = 15,
    .mopUpNear = 6,
};

}  // namespace stackmate::master
