/*
 * Converts puzzles between their text form and PuzzleFile. Reading lets the position parser take
 * the head of the text, then walks the remaining lines, telling a tip from a case header by the
 * number of fields and handing the lines after a header to ParseEntry. Errors carry the file name
 * and a line number from 1, and the first one stops the reading. Writing goes the other way with
 * the same entry codes, putting the tips before the cases.
 */
#include "game/puzzle_file.h"

#include "game/text_lines.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace {

// These values are the first field of an entry line, read by ParseEntry and written by
// FormatPuzzleFile, so changing one changes the file format.
enum EntryKind { DROP = 0, MOVE = 1, AUTO_MOVE = 2, AUTO_DROP = 3 };
constexpr size_t TIP_FIELDS = 4;

bool ParseInts(const std::vector<std::string_view>& fields, std::string_view fileName, int line,
               std::vector<int>& values, std::string& error) {
    return ParseAuthoredInts(fields, fileName, line, "not an integer", values, error);
}

// One entry line of a case; `entry` stays empty for a line of another first field.
bool ParseEntry(std::string_view text, std::string_view fileName, int line,
                std::vector<PuzzleEntry>& entries, std::string& error) {
    std::vector<int> v;
    if (!ParseInts(SplitFields(text), fileName, line, v, error)) return false;
    if (v.empty()) {
        error = AuthoredError(fileName, line, "a case's entry line is empty");
        return false;
    }
    const int kind = v[0];
    // The line is used up but adds nothing, so a case may hold fewer entries than its header's 2n
    // - 1.
    if (kind != DROP && kind != MOVE && kind != AUTO_MOVE && kind != AUTO_DROP) return true;
    const bool move = kind == MOVE || kind == AUTO_MOVE;
    // Both counts include the kind itself. Further fields are ignored, though they too had to
    // parse as integers.
    const size_t expected = move ? 5 : 4;
    if (v.size() < expected) {
        error = AuthoredError(fileName, line,
                              std::string(move ? "a move needs \"kind fx fy tx ty\""
                                               : "a drop needs \"kind type x y\"") +
                                  ", found " + std::to_string(v.size()) + " fields");
        return false;
    }
    PuzzleEntry e;
    e.automatic = kind == AUTO_MOVE || kind == AUTO_DROP;
    e.line = line;
    if (move) {
        // type stays -1, which marks a move: "1 4 1 4 3" goes from (4, 1) to (4, 3).
        e.from = {v[1], v[2]};
        e.to = {v[3], v[4]};
    } else {
        // A king is placed like any piece (a script that starts from an empty board).
        if (v[1] < KING || v[1] > GENERAL) {
            error = AuthoredError(
                fileName, line, "a placed piece type must be 0..12, found " + std::to_string(v[1]));
            return false;
        }
        // `to` keeps its (-1, -1): "0 3 4 5" drops kind 3 on (4, 5). The range check above also
        // keeps a negative type out, which IsDrop would take for a move.
        e.type = v[1];
        e.from = {v[2], v[3]};
    }
    entries.push_back(e);
    return true;
}

}  // namespace

bool ParsePuzzleFile(std::string_view text, std::string_view fileName, PuzzleFile& out,
                     std::string& error) {
    // Filled apart from `out`, so that a failure halfway leaves the caller's puzzle untouched.
    PuzzleFile result;
    if (!ParsePositionFile(text, fileName, result.position, error)) return false;
    std::vector<std::string_view> lines = SplitLines(text);
    // A line feed at the end of the text can leave an empty last line, which must not count as
    // room for an entry in the length check below.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const int count = static_cast<int>(result.position.pieces.size());
    std::vector<int> v;
    for (int i = 3 + count; i < static_cast<int>(lines.size()); ++i) {
        const auto fields = SplitFields(lines[i]);
        if (fields.empty()) continue;
        if (fields.size() > 1) {
            if (fields.size() < TIP_FIELDS) {
                error = AuthoredError(fileName, i + 1,
                                      "a tip needs \"0 moveid picture message\", found " +
                                          std::to_string(fields.size()) + " fields");
                return false;
            }
            if (!ParseInts(fields, fileName, i + 1, v, error)) return false;
            result.tips.push_back({v[1], v[2], v[3]});
            continue;
        }
        if (!ParseInts(fields, fileName, i + 1, v, error)) return false;
        const int n = v[0];
        if (n < 1) {
            error = AuthoredError(fileName, i + 1,
                                  "a case needs at least 1 move, found " + std::to_string(n));
            return false;
        }
        // In 64 bits: a count near the int limit must not wrap to a small case.
        const long long entryLines = 2LL * n - 1;
        // With a header at index 10 and n = 3, the 5 entries end at index 15, so at least 16 lines
        // are needed.
        if (i + entryLines > static_cast<long long>(lines.size()) - 1) {
            error =
                AuthoredError(fileName, i + 1,
                              "the case of " + std::to_string(n) + " moves needs " +
                                  std::to_string(entryLines) + " entry lines; the file ends first");
            return false;
        }
        auto& entries = result.cases.emplace_back();
        // Empty lines are skipped only between records; inside a case ParseEntry refuses them.
        for (int k = 1; k <= entryLines; ++k)
            if (!ParseEntry(lines[i + k], fileName, i + k + 1, entries, error)) return false;
        // Stops on the last entry line, and the loop's own ++i then moves past it.
        i += static_cast<int>(entryLines);
    }
    out = std::move(result);
    return true;
}

std::string FormatPuzzleFile(const PuzzleFile& puzzle) {
    std::string text = FormatPositionFile(puzzle.position);
    auto line = [&text](std::initializer_list<int> values) {
        bool first = true;
        for (const int v : values) {
            if (!first) text += ' ';
            text += std::to_string(v);
            first = false;
        }
        text += '\n';
    };
    for (const PuzzleTip& tip : puzzle.tips)
        line({0, tip.moveid, tip.picture, tip.text});
    for (const std::vector<PuzzleEntry>& entries : puzzle.cases) {
        // The inverse of 2n - 1: 5 entries give 3. A case must have an odd number of entries for
        // its header to match when read back.
        line({static_cast<int>(entries.size() + 1) / 2});
        for (const PuzzleEntry& e : entries)
            if (e.IsDrop())
                line({e.automatic ? EntryKind::AUTO_DROP : EntryKind::DROP, e.type, e.from.x,
                      e.from.y});
            else
                line({e.automatic ? EntryKind::AUTO_MOVE : EntryKind::MOVE, e.from.x, e.from.y,
                      e.to.x, e.to.y});
    }
    return text;
}

}  // namespace stackmate
