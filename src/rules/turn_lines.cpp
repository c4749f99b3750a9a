#include "rules/turn_lines.h"

namespace stackmate {

int LandingTier(const Piece* top, int topTier, int side) {
    if (top == nullptr) return 0;
    return top->owner != side ? topTier : topTier + 1;
}

std::string MoveLine(Vec3i from, Vec2i to, int landingTier) {
    return "move " + std::to_string(from.x) + ' ' + std::to_string(from.y) + ' ' +
           std::to_string(from.z) + ' ' + std::to_string(to.x) + ' ' + std::to_string(to.y) + ' ' +
           std::to_string(landingTier);
}

std::string DropLine(PIECE_TYPE kind, Vec2i square, int landingTier) {
    return "drop " + std::string(PieceTypeName(kind)) + ' ' + std::to_string(square.x) + ' ' +
           std::to_string(square.y) + ' ' + std::to_string(landingTier);
}

}  // namespace stackmate
