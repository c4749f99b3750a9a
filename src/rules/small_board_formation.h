#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "rules/piece_set.h"

namespace stackmate {

// The fixed formation of the 8 by 8 board, which both sides play, relative to the data root.
inline constexpr std::string_view SMALL_BOARD_FORMATION_FILE = "Formations/Simplified.txt";

// Checks that formation text as the game puts it down for both sides (a line's row on the other
// half is turned to the reading side): every record is "type x y tier" of integers, the kind
// 0..12 and within what `set` gives a side, the square on the 8 by 8 board and free, its tier
// on a tower that stands (the king and the fortress on the ground, nothing on a king), and each
// side gets exactly one king. False with `error` = "FILE:LINE: what" (line 0 for the file as a
// whole). Blank lines, '#' comments and a byte-order mark are accepted.
bool CheckSmallBoardFormation(std::string_view text, std::string_view fileName, const PieceSet& set,
                              std::string& error);
// The same for the file under `dataRoot`; a file that cannot be read is refused by name.
bool CheckSmallBoardFormationFile(const std::filesystem::path& dataRoot, const PieceSet& set,
                                  std::string& error);

}  // namespace stackmate
