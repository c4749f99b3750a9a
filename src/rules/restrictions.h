#pragma once

#include <vector>

#include "rules/vec.h"

namespace stackmate {

// A check line, a pin or a General record.
//  - Line: the squares on the line through a reference square along `direction` whose x lies
//    in [downLimit, upLimit] (whose y, when direction.x = 0).
//  - Point (upLimit = downLimit): the single square `direction`.
//  - General pin record: the blocking piece's square in `direction`, the General's square as
//    (downLimit, upLimit); block record: the square between General and king, limits 0, 0.
struct Restrictions {
    Vec2i direction;
    int upLimit = 0;
    int downLimit = 0;

    Restrictions() = default;
    Restrictions(Vec2i direction, int downLimit, int upLimit)
        : direction(direction), upLimit(upLimit), downLimit(downLimit) {}

    // Whether `newPos` lies on the restriction, `coords` being the line's reference square (the
    // king's square for check lines, the pinned piece's own square for pins).
    bool IsMoveAllowed(Vec2i coords, Vec2i newPos) const;

    // The squares of this check line (coords = the king's square) on which `currentPlayer` may
    // drop a piece to block it, from the king towards the attacker (the attacker's square last).
    std::vector<Vec2i> GetSpawnRestrictions(int currentPlayer, Vec2i coords) const;
    void AppendSpawnRestrictions(int currentPlayer, Vec2i coords, std::vector<Vec2i>& out) const;
    // The same squares before the drop zone is applied: the line's squares from the king's
    // square `coords` back to the attacker's (the last one); a point's single square.
    void AppendLineSquares(Vec2i coords, std::vector<Vec2i>& out) const;

    friend bool operator==(const Restrictions&, const Restrictions&) = default;
};

}  // namespace stackmate
