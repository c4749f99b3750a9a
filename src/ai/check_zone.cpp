/*
 * Turns a threat record into one line of text, with squares and tier shifted from zero-based.
 */
#include "ai/check_zone.h"

#include <cstdio>

#include "rules/piece_kind.h"

namespace stackmate {
namespace {
std::string Square(Vec2i s) {
    // Two 32-bit numbers need at most 27 bytes here, terminator included.
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", s.x + 1, s.y + 1);
    return text;
}
}  // namespace

std::string CheckZone::ToString() const {
    // A null piece prints as NONE.
    const std::string typeName(piece ? PieceTypeName(piece->type) : PieceTypeName(NONE));
    return typeName + " " + Square(pos) + " " + Square(piecePos) + " " + Square(attackPos) + " " +
           std::to_string(tier + 1) + " " + (checkmate ? "True" : "False");
}

}  // namespace stackmate
