#include "rules/restrictions.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "rules/rules_constants.h"

namespace stackmate {

bool Restrictions::IsMoveAllowed(Vec2i coords, Vec2i newPos) const {
    if (upLimit == downLimit) return newPos == direction;
    if (direction.x != 0) {
        if (direction.y != 0) {
            // On the line through coords along direction: dx * dy' = dy * dx'.
            if (direction.x * (newPos.y - coords.y) != direction.y * (newPos.x - coords.x))
                return false;
        } else if (coords.y != newPos.y) {
            return false;
        }
        return downLimit <= newPos.x && newPos.x <= upLimit;
    }
    return coords.x == newPos.x && downLimit <= newPos.y && newPos.y <= upLimit;
}

void Restrictions::AppendSpawnRestrictions(int currentPlayer, Vec2i coords,
                                           std::vector<Vec2i>& out) const {
    const size_t first = out.size();
    AppendLineSquares(coords, out);
    out.erase(
        std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                       [currentPlayer](Vec2i s) { return !IsDropBlockZone(s.x, currentPlayer); }),
        out.end());
}

void Restrictions::AppendLineSquares(Vec2i coords, std::vector<Vec2i>& out) const {
    if (upLimit == downLimit) {
        out.push_back(direction);
        return;
    }
    // The line runs from the king (coords) back to the attacker; walk exactly as many steps as
    // separate them, so that a longer stride never leads past the attacker.
    const int stride = direction.x != 0 ? std::abs(direction.x) : std::abs(direction.y);
    if (stride == 0) return;
    const int steps = (upLimit - downLimit) / stride;
    for (int k = 1; k <= steps; ++k)
        out.push_back({coords.x - k * direction.x, coords.y - k * direction.y});
}

std::vector<Vec2i> Restrictions::GetSpawnRestrictions(int currentPlayer, Vec2i coords) const {
    std::vector<Vec2i> list;
    AppendSpawnRestrictions(currentPlayer, coords, list);
    return list;
}

}  // namespace stackmate
