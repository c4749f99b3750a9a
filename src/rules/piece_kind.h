/*
 * Numbers the piece kinds and converts between those numbers and their text names. Both
 * conversions index one name table by the kind's value, so its order must match the enumerators.
 * An input that matches nothing gives NONE or "NONE" instead of failing.
 */
#pragma once

#include <array>
#include <string_view>

namespace stackmate {

enum PIECE_TYPE : int {
    NONE = -1,
    KING = 0,
    PAWN = 1,
    FORTRESS = 2,
    SPY = 3,
    CAPTAIN = 4,
    CANNON = 5,
    MUSKETEER = 6,
    KNIGHT = 7,
    SAMURAI = 8,
    ARCHER = 9,
    MAJOR_GENERAL = 10,
    LIEUTENANT_GENERAL = 11,
    GENERAL = 12,
    PROMOTED_PAWN = 13,
};

// The number of piece kinds (names of PIECE_TYPE minus NONE).
constexpr int GetPiecesTypes() {
    return 14;
}

inline constexpr std::array<std::string_view, 14> kPieceTypeNames = {
    "KING",      "PAWN",         "FORTRESS", "SPY",    "CAPTAIN",       "CANNON",
    "MUSKETEER", "KNIGHT",       "SAMURAI",  "ARCHER", "MAJOR_GENERAL", "LIEUTENANT_GENERAL",
    "GENERAL",   "PROMOTED_PAWN"};

inline constexpr std::string_view PieceTypeName(int type) {
    return type >= 0 && type < 14 ? kPieceTypeNames[type] : std::string_view("NONE");
}

// The kind named `name`, or NONE.
inline constexpr PIECE_TYPE PieceTypeFromName(std::string_view name) {
    // The match is exact, case included: "KNIGHT" gives 7, "knight" gives NONE.
    for (int i = 0; i < 14; ++i)
        if (kPieceTypeNames[i] == name) return static_cast<PIECE_TYPE>(i);
    return NONE;
}

}  // namespace stackmate
