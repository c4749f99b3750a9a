#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/position_file.h"
#include "rules/vec.h"

namespace stackmate {

// One entry of a puzzle's case: a move (type -1, from, to) or a drop (the kind, the square in
// `from`, `to` (-1, -1)); `automatic` entries are played by the script for the person.
struct PuzzleEntry {
    int type = -1;
    Vec2i from;
    Vec2i to{-1, -1};
    bool automatic = false;
    int line = 0;  // the line it was read from, from 1 as an editor shows it
    bool IsDrop() const { return type >= 0; }
};

// A tip: shown when the script's progress equals `moveid`; `picture` selects the tip box's
// picture set (-1 none); `text` is a message number.
struct PuzzleTip {
    int moveid = 0;
    int picture = -1;
    int text = 0;
};

// A puzzle or the tutorial (".pzl"): the position, then tips and cases in any order. A case is
// a line holding its size n, then 2n - 1 entry lines, the two sides alternating from side 0:
// "1 fx fy tx ty" a move, "0 type x y" a drop, "2 ..." and "3 ..." the same played
// automatically; a line of any other first field holds no entry but still counts.
struct PuzzleFile {
    static constexpr int FREE_GAME = 2;  // the header's mode of a free game
    PositionFile position;
    std::vector<PuzzleTip> tips;
    std::vector<std::vector<PuzzleEntry>> cases;
    bool IsFreeGame() const { return position.mode == FREE_GAME; }
};

// Reads the text; false with `error` = "FILE:LINE: what is wrong" (lines from 1) and `out`
// untouched. Refused besides what the position reader refuses: a short or non-numeric line, a
// case running past the end, a drop of a kind outside 0..12. A final empty line is accepted;
// empty lines between the records are skipped.
bool ParsePuzzleFile(std::string_view text, std::string_view fileName, PuzzleFile& out,
                     std::string& error);

// The text of the puzzle as it reads back: the position, then the tips ("0 moveid picture
// text"), then each case (its size n and its 2n - 1 entries), each line ended by a line feed.
std::string FormatPuzzleFile(const PuzzleFile& puzzle);

}  // namespace stackmate
