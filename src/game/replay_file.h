#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "rules/vec.h"
#include "settings/format.h"

namespace stackmate {

// One stored turn of a replay: a move on the board (type -1, from and to) or a drop (the kind
// dropped, the square in `from`, `to` (-1, -1)); `time` is the mover's clock after the turn.
struct ReplayMove {
    int type = -1;
    Vec2i from;
    Vec2i to{-1, -1};
    int time = 0;
    bool IsDrop() const { return type >= 0; }
};

// One entry of a starting formation: kind, square and tier.
struct ReplayFormationEntry {
    int type = 0;
    int x = 0, y = 0, tier = 0;
    int line = 0;  // the file line it was read from (1-based), 0 when written
};

// The contents of a replay file (".rpl"): the header, the two sides' names, the starting
// formations and the turns played after them.
struct ReplayFile {
    static constexpr int HEADER_FIELDS = 10;
    static constexpr int MIN_HEADER_FIELDS = 5;
    static constexpr int FORMATION_PAIRS = 26;
    // The line that pads a formation shorter than FORMATION_PAIRS (a reader of formation lines
    // skips it, since it takes only lines of four fields).
    static constexpr std::string_view PADDING_LINE = "-1";
    static constexpr int FIRST_FORMATION_LINE = 4;  // 1-based
    static constexpr int FIRST_MOVE_LINE = FIRST_FORMATION_LINE + 2 * FORMATION_PAIRS;

    int headerFields = HEADER_FIELDS;  // how many header fields the file had
    int gameType = 0;
    int formationType = 1;
    int gameTimer = 0;
    int playerTimer = 0;
    int player = 0;
    int tiles = 9;
    std::array<int, 2> difficulty{};
    int formatType = 0;
    int viewType = 0;
    std::array<std::string, 2> names;
    std::array<std::vector<ReplayFormationEntry>, 2> formation;
    std::vector<ReplayMove> moves;
    std::vector<int> moveLines;  // the file line of each move (1-based), filled by the reader
};

// Appends one line: `fmt` filled with `args` in the C locale, then a line feed.
void WriteLine(std::string& out, std::string_view fmt, std::initializer_list<FormatArg> args);

// The text of the file: the byte-order mark, the ten-field header, the names, 26 formation
// pairs (side 0's entry first; a shorter formation padded), then one line per turn.
std::string FormatReplayFile(const ReplayFile& replay);

// Reads the text (the byte-order mark skipped when present). Refuses, with `error` as
// "FILE:LINE: what is wrong", a header of fewer than 5 or more than 10 fields or with a
// field that is not a number, tiles other than 8 or 9, a missing name or formation line, a
// formation line that is neither the padding nor four numbers with a kind 0..12, and a move
// line that is short, not numeric, of an unknown kind, or drops a kind outside 1..12.
bool ParseReplayFile(std::string_view text, std::string_view fileName, ReplayFile& out,
                     std::string& error);

}  // namespace stackmate
