#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "rules/rules_constants.h"

namespace stackmate {

// How many pieces of each kind KING (0) .. GENERAL (12) one side owns at the start of a game.
// PROMOTED_PAWN has no entry: it enters the board only by promotion.
using PieceSet = std::array<int, RESERVE_KINDS>;

// Most pieces of one kind a set may hold: a full board of three-piece towers.
inline constexpr int PIECE_SET_COUNT_LIMIT = 243;
// Fewest pieces a set may hold: the pieces each side places before the free moves begin.
inline constexpr int PIECE_SET_MIN_TOTAL = MAX_PLACED_PIECES;

// The set as text, one "KIND COUNT" line per kind KING .. GENERAL, with the comment and blank-line
// rules of the pattern files. Refused: an unknown kind, PROMOTED_PAWN, a kind listed twice or
// missing, a wrong field count, a non-integer or negative count (or one above the limit), a set
// without exactly one KING, and a set of fewer than PIECE_SET_MIN_TOTAL pieces (the placement
// phase could never end). On a fault returns false with `error` = "FILE:LINE: what is wrong" (or
// "FILE: what" for the set as a whole) and leaves `out` untouched.
bool ParsePieceSet(std::string_view text, std::string_view fileName, PieceSet& out,
                   std::string& error);
bool LoadPieceSet(const std::filesystem::path& file, PieceSet& out, std::string& error);

// The number of pieces in the set.
int PieceSetTotal(const PieceSet& set);

}  // namespace stackmate
