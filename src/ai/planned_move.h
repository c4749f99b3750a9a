#pragma once

#include <string>
#include <vector>

#include "ai/ai_host.h"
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
};

// The tip text for a candidate in the notation of the move log; a capture names the piece of
// picture `capturedPicture` it takes (-1: nothing is taken).
std::string TipText(const Piece& piece, int moveType, Vec2i from, int fromTier, Vec2i to,
                    int landingTier, long long capturedPicture = -1);

// The tutor's hint for `move`, its piece standing on `from` at `fromTier` and `target` the
// tower on its destination (from the ground up): where it lands and what it takes, and the
// squares of the turn.
Hint HintFor(const PlannedMove& move, Vec2i from, int fromTier, const std::vector<Piece*>& target);

// The tier a tip's piece ends on over `target` (the tower on its destination, from the ground
// up): a drop and a stack land on top, a capture takes the enemy top's tier.
int TipLandingTier(const std::vector<Piece*>& target, const Piece& piece, int moveType);

}  // namespace stackmate
