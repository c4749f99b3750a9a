#pragma once

#include <string_view>
#include <vector>

namespace stackmate {

// The line rules of the game's record files (positions, puzzles, replays): lines end with a line
// feed, a carriage return before it is dropped, and fields are separated by blanks (tabs are
// taken as blanks too). No comments: every line counts, so line numbers stay the file's own.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitFields(std::string_view line);

// The UTF-8 byte-order mark that a replay file starts with.
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

}  // namespace stackmate
