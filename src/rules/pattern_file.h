#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "rules/piece_type.h"

namespace stackmate {

// A pattern table as text, one line per kind and tier:
//
//   # comment to the end of the line; blank lines are ignored
//   # KIND TIER ADDITIVE STEP...        each STEP is sx,sy,r (integers, no blanks inside)
//   KING 0 0 1,0,0 1,1,0 1,-1,0 0,1,0 0,-1,0 -1,0,0 -1,1,0 -1,-1,0
//   KING 1 1
//   KING 2 1
//
// KIND is a PIECE_TYPE name, TIER 0..2, ADDITIVE 0 or 1; every kind has exactly one line per
// tier and a tier may list no steps. Step values lie within -PATTERN_VALUE_LIMIT ..
// PATTERN_VALUE_LIMIT, and a step in use (r >= 0) must move the piece (sx, sy not both 0).
inline constexpr int PATTERN_VALUE_LIMIT = 1000;

// Parses `text`; on a fault returns false with `error` = "FILE:LINE: what is wrong" (a missing
// line: "FILE: no line for KIND tier T") and leaves `out` untouched.
bool ParsePatternTable(std::string_view text, std::string_view fileName, PatternTable& out,
                       std::string& error);

// Reads and parses a file (the path is the file name in messages); refused like the above, and
// an unreadable file is refused too.
bool LoadPatternTable(const std::filesystem::path& file, PatternTable& out, std::string& error);

}  // namespace stackmate
