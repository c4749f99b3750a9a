/*
 * Converts a replay between its line-based text and a ReplayFile, in both directions. The text
 * holds a header, two name lines, a fixed block of formation lines alternating between the sides,
 * and then one line per turn. ParseReplayFile hands each part to its own helper, and the first
 * fault stops the reading with an error that names the line. FormatReplayFile writes the same
 * layout, so a change to one side has to be made in the other as well.
 */
#include "game/replay_file.h"

#include "game/text_lines.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace {

constexpr int MOVE_KIND_DROP = 0;
constexpr int MOVE_KIND_BOARD = 1;
// Both counts include the leading kind field: a move is kind, two squares and a time; a drop is
// kind, piece type, one square and a time.
constexpr int MOVE_FIELDS = 6;
constexpr int DROP_FIELDS = 5;
constexpr int FORMATION_FIELDS = 4;

// Every field of `fields` as an integer; false with `error` naming the line and the field.
bool ParseInts(const std::vector<std::string_view>& fields, std::string_view fileName, int line,
               std::vector<int>& values, std::string& error) {
    return ParseAuthoredInts(fields, fileName, line, "not a number", values, error);
}

// The first five fields are required and the rest optional, so a shorter header keeps the defaults
// of ReplayFile for what it lacks.
bool ParseHeader(std::string_view line, std::string_view fileName, ReplayFile& out,
                 std::string& error) {
    const auto fields = SplitFields(line);
    const int count = static_cast<int>(fields.size());
    if (count < ReplayFile::MIN_HEADER_FIELDS || count > ReplayFile::HEADER_FIELDS) {
        error = AuthoredError(
            fileName, 1, "the header has " + std::to_string(count) + " fields, expected 5 to 10");
        return false;
    }
    std::vector<int> v;
    if (!ParseInts(fields, fileName, 1, v, error)) return false;
    out.headerFields = count;
    out.gameType = v[0];
    out.formationType = v[1];
    out.gameTimer = v[2];
    out.playerTimer = v[3];
    out.player = v[4];
    if (out.player != 0 && out.player != 1) {
        error = AuthoredError(fileName, 1, "the person's side must be 0 or 1");
        return false;
    }
    if (count > 5) out.tiles = v[5];
    // Also tests the default when the field is absent, so the size is 8 or 9 in any header that
    // passes.
    if (out.tiles != 8 && out.tiles != 9) {
        error =
            AuthoredError(fileName, 1, "tiles must be 8 or 9, found " + std::to_string(out.tiles));
        return false;
    }
    // The two difficulties are taken only as a pair: a header of seven fields has just the first,
    // and it is ignored.
    if (count > 7) out.difficulty = {v[6], v[7]};
    if (count > 8) out.formatType = v[8];
    if (out.formatType < 0 || out.formatType > 2) {
        error = AuthoredError(fileName, 1, "the rule format must be 0, 1 or 2");
        return false;
    }
    if (count > 9) out.viewType = v[9];
    return true;
}

bool ParseFormationLine(std::string_view line, std::string_view fileName, int number,
                        ReplayFile& out, int side, std::string& error) {
    const auto fields = SplitFields(line);
    // Fills the place of a side that has fewer pieces than the block has room for. It must be
    // recognised before the field count is tested, since it has one field instead of four.
    if (fields.size() == 1 && fields[0] == ReplayFile::PADDING_LINE) return true;
    if (fields.size() != FORMATION_FIELDS) {
        error = AuthoredError(fileName, number,
                              "a formation line holds \"type x y tier\" or -1, found " +
                                  std::to_string(fields.size()) + " fields");
        return false;
    }
    std::vector<int> v;
    if (!ParseInts(fields, fileName, number, v, error)) return false;
    if (v[0] < KING || v[0] > GENERAL) {
        error = AuthoredError(fileName, number,
                              "piece type " + std::to_string(v[0]) + " is outside 0..12");
        return false;
    }
    // Only the type has been range-checked; the square and the tier are kept as read. The line
    // number goes along with the entry.
    out.formation[side].push_back({v[0], v[1], v[2], v[3], number});
    return true;
}

bool ParseMoveLine(std::string_view line, std::string_view fileName, int number, ReplayFile& out,
                   std::string& error) {
    const auto fields = SplitFields(line);
    std::vector<int> v;
    if (!ParseInts(fields, fileName, number, v, error)) return false;
    // A line without fields gets kind -1 and is refused below instead of being indexed.
    const int kind = v.empty() ? -1 : v[0];
    if (kind != MOVE_KIND_BOARD && kind != MOVE_KIND_DROP) {
        error = AuthoredError(fileName, number, "a turn starts with 1 (a move) or 0 (a drop)");
        return false;
    }
    const size_t expected = kind == MOVE_KIND_BOARD ? MOVE_FIELDS : DROP_FIELDS;
    if (v.size() != expected) {
        error = AuthoredError(fileName, number,
                              std::string(kind == MOVE_KIND_BOARD ? "a move" : "a drop") +
                                  " needs " + std::to_string(expected) + " fields, found " +
                                  std::to_string(v.size()));
        return false;
    }
    ReplayMove move;
    if (kind == MOVE_KIND_BOARD) {
        // "1 4 6 4 5 30" becomes type -1 from (4, 6) to (4, 5) at time 30.
        move = {-1, {v[1], v[2]}, {v[3], v[4]}, v[5]};
    } else {
        if (v[1] < PAWN || v[1] > GENERAL) {
            error =
                AuthoredError(fileName, number,
                              "a dropped piece type must be 1..12, found " + std::to_string(v[1]));
            return false;
        }
        // "0 3 4 5 12" becomes type 3 on (4, 5) at time 12; the square goes into the first
        // position and the target stays (-1, -1).
        move = {v[1], {v[2], v[3]}, {-1, -1}, v[4]};
    }
    out.moves.push_back(move);
    // Runs parallel to `moves`: the same index gives the turn and the line it came from, so both
    // must grow together.
    out.moveLines.push_back(number);
    return true;
}

// A name as one line of the file, read and written alike: a line feed in it would shift every
// line after it, and a carriage return at its end would be taken for part of the line end.
std::string NameLine(std::string_view name) {
    std::string line;
    // Removes the two characters wherever they stand: "A\nB" becomes "AB".
    for (const char c : name)
        if (c != '\n' && c != '\r') line += c;
    return line;
}

}  // namespace

void WriteLine(std::string& out, std::string_view fmt, std::initializer_list<FormatArg> args) {
    out += Format(fmt, args);
    out += '\n';
}

// Writes all ten header fields, so a file made here does not depend on the reader's defaults.
std::string FormatReplayFile(const ReplayFile& r) {
    std::string out(UTF8_BOM);
    WriteLine(out, "{0} {1} {2} {3} {4} {5} {6} {7} {8} {9}",
              {r.gameType, r.formationType, r.gameTimer, r.playerTimer, r.player, r.tiles,
               r.difficulty[0], r.difficulty[1], r.formatType, r.viewType});
    WriteLine(out, "{0}", {NameLine(r.names[0])});
    WriteLine(out, "{0}", {NameLine(r.names[1])});
    for (size_t rank = 0; rank < static_cast<size_t>(ReplayFile::FORMATION_PAIRS); ++rank)
        for (int side = 0; side < 2; ++side) {
            const auto& formation = r.formation[side];
            // The sides take turns within each rank, so a side that has run out still needs a
            // line. Without the padding, the other side's next piece would be read as this side's.
            if (rank >= formation.size()) {
                WriteLine(out, "{0}", {std::string(ReplayFile::PADDING_LINE)});
                continue;
            }
            const ReplayFormationEntry& e = formation[rank];
            WriteLine(out, "{0} {1} {2} {3}", {e.type, e.x, e.y, e.tier});
        }
    for (const ReplayMove& m : r.moves) {
        if (m.IsDrop())
            WriteLine(out, "0 {0} {1} {2} {3}", {m.type, m.from.x, m.from.y, m.time});
        else
            WriteLine(out, "1 {0} {1} {2} {3} {4}", {m.from.x, m.from.y, m.to.x, m.to.y, m.time});
    }
    return out;
}

bool ParseReplayFile(std::string_view text, std::string_view fileName, ReplayFile& out,
                     std::string& error) {
    // The byte order mark is optional when reading; left in place, it would become part of the
    // header's first number.
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
    std::vector<std::string_view> lines = SplitLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the final line feed
    ReplayFile result;
    if (lines.empty()) {
        error = AuthoredError(fileName, 1, "the file is empty");
        return false;
    }
    if (!ParseHeader(lines[0], fileName, result, error)) return false;
    const int lastFixedLine = ReplayFile::FIRST_MOVE_LINE - 1;
    if (static_cast<int>(lines.size()) < lastFixedLine) {
        // The first absent line, counted from 1: two lines present give 3, a name line; ten give
        // 11, inside the formation block.
        const int missing = static_cast<int>(lines.size()) + 1;
        error = AuthoredError(fileName, missing,
                              missing <= 3 ? "a side's name line is missing"
                                           : "the starting position ends early (52 formation "
                                             "lines are needed)");
        return false;
    }
    result.names = {NameLine(lines[1]), NameLine(lines[2])};
    for (int i = 0; i < 2 * ReplayFile::FORMATION_PAIRS; ++i) {
        // Line numbers count from 1 and `lines` from 0, hence the minus one. Even steps belong to
        // side 0 and odd ones to side 1, matching the order FormatReplayFile writes.
        const int number = ReplayFile::FIRST_FORMATION_LINE + i;
        if (!ParseFormationLine(lines[number - 1], fileName, number, result, i % 2, error))
            return false;
    }
    // The number of fixed lines is also the zero-based index of the first turn; one is added again
    // for the reported line.
    for (size_t i = static_cast<size_t>(lastFixedLine); i < lines.size(); ++i) {
        if (SplitFields(lines[i]).empty()) continue;  // a blank line holds no turn
        if (!ParseMoveLine(lines[i], fileName, static_cast<int>(i) + 1, result, error))
            return false;
    }
    // `out` is assigned only here, so a failed parse leaves the caller's object as it was.
    out = std::move(result);
    return true;
}

}  // namespace stackmate
