/*
 * Builds, lists and copies cells of the attack matrix; listing goes through ForEachDirection, so
 * both keep one order.
 */
#include "rules/attack.h"

namespace stackmate {

Attack::Attack(uint8_t directions, int attacks) : directions(directions), attacks(attacks) {}

Attack::Attack(uint8_t directions, int attacks, const std::vector<Piece*>& pieces,
               const std::vector<Vec2i>& positions)
    : directions(directions), attacks(attacks), pieces(pieces), positions(positions) {}

std::vector<Vec2i> Attack::GetDirections() const {
    std::vector<Vec2i> list;
    // Codes 128 and 1 together (129) give {1, -1}, then {-1, 1}.
    ForEachDirection([&](Vec2i d) {
        list.push_back(d);
        return false;
    });
    return list;
}

Attack Attack::Clone() const {
    return Attack(directions, attacks, pieces, positions);
}

}  // namespace stackmate
