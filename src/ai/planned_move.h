#pragma once

#include <string>
#include <vector>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// A computer player's candidate move: what it does and how it was judged.
struct PlannedMove {
    // moveType values.
    static constexpr int PLAIN = 0;
    static constexpr int CAPTURE = 1;
    static constexpr int SAFE_RETRY = 2;
    static constexpr int CHECK = 3;
    static constexpr int RESERVE = 4;

    int safeZones = 0;
    int dangerZones = 0;
    int attackedPieces = 0;
    int attackedEnemyPieces = 0;
    int protectedPieces = 0;
    Piece* piece = nullptr;
    Vec2i position;
    Vec2i origin;
    int score = 0;
    int moveType = 0;
    bool safeMove = false;
    std::string debugText;
    bool wasSafe = false;
    bool capture = false;
    bool check = false;

    PlannedMove() = default;
    PlannedMove(Piece* _piece, Vec2i _origin, Vec2i _pos, int _score)
        : piece(_piece), position(_pos), origin(_origin), score(_score) {}

    // The tutor's text. `landingTier` is the tier the piece ends on (TipLandingTier),
    // `pieceTier` the tier the moving piece stands on.
    std::string ToTipString(int landingTier, int pieceTier) const;
};

// The tip text for a candidate, shared by the record and the first generation's inline tip,
// in the notation of the move log.
std::string TipText(const Piece& piece, int moveType, Vec2i from, int fromTier, Vec2i to,
                    int landingTier);

// The tier a tip's piece ends on over `target` (the tower on its destination, from the ground
// up): a drop and a stack land on top, a capture takes the enemy top's tier.
int TipLandingTier(const std::vector<Piece*>& target, const Piece& piece, int moveType);

}  // namespace stackmate
