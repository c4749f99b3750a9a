#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stackmate {

// One puzzle of the list of mined puzzles: its name (the file "NAME.txt" beside the list), its
// rule format, its themes, its length in the solver's turns and its starting rating.
struct MinedPuzzleEntry {
    std::string name;
    int format = 0;
    std::vector<std::string> themes;
    int length = 0;
    int rating = 0;
    bool HasTheme(std::string_view theme) const;
};

// The list's text: one line per puzzle, "NAME format F theme T1,T2,... length L rating R";
// blank lines and '#' comments are skipped. A name is letters, digits, '-' and '_'. Refused,
// with `error` = "FILE:LINE: what is wrong" and `out` untouched: a line of other words or
// fields, a bad name, a format outside 0..2, a length below 1, a rating that is not a number,
// and a name listed twice.
bool ParseMinedPuzzleList(std::string_view text, std::string_view fileName,
                          std::vector<MinedPuzzleEntry>& out, std::string& error);

// The text of the list, one line per entry in the given order, each ending with a line feed.
std::string FormatMinedPuzzleList(const std::vector<MinedPuzzleEntry>& entries);

}  // namespace stackmate
