#pragma once

#include "rules/piece.h"
#include "rules/rules_constants.h"
#include "rules/tower.h"

namespace stackmate {

// The ranks from..to (inclusive, absolute) a loop over drop squares covers.
struct RankRange {
    int from = 0;
    int to = -1;
};

// The home rows, where pieces are placed in the placement phase.
inline RankRange HomeRanks(int player, int tiles) {
    return player == 0 ? RankRange{0, 2} : RankRange{6, tiles - 1};
}

// Where a drop in free play may go: anywhere, or in the revised format (2) the own six ranks.
inline RankRange DropRanks(int player, int tiles, int formatType) {
    if (formatType != REVISED_FORMAT) return {0, tiles - 1};
    return player == 0 ? RankRange{0, 5} : RankRange{3, tiles - 1};
}

// Towers no piece is ever dropped on: a full tower or a king on top; a fortress only goes to an
// empty square; with `ownPawnRule` (the revised format) a pawn never joins a tower holding an
// own pawn.
inline bool SpawnExcluded(const Tower& tower, const Piece& piece, bool ownPawnRule) {
    const int topTier = TopTier(tower);
    if (topTier < 0) return false;
    if (topTier >= 2 || tower[topTier]->type == KING || piece.type == FORTRESS) return true;
    return ownPawnRule && piece.type == PAWN && HoldsPawnOf(tower, piece.owner);
}

// A drop that blocks a check: the same exclusions without the pawn rule, and never onto an
// enemy piece.
inline bool BlockingSpawnExcluded(const Tower& tower, const Piece& piece) {
    const int topTier = TopTier(tower);
    return SpawnExcluded(tower, piece, false) ||
           (topTier >= 0 && tower[topTier]->owner == OtherPlayer(piece.owner));
}

}  // namespace stackmate
