#include "game/puzzle_file.h"

#include "game/text_lines.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace {

enum EntryKind { DROP = 0, MOVE = 1, AUTO_MOVE = 2, AUTO_DROP = 3 };
constexpr size_t TIP_FIELDS = 4;

std::string LineError(std::string_view fileName, int line, std::string_view what) {
    return std::string(fileName) + ": line " + std::to_string(line) + ": " + std::string(what);
}

bool ParseInts(const std::vector<std::string_view>& fields, std::string_view fileName, int line,
               std::vector<int>& values, std::string& error) {
    values.clear();
    for (const std::string_view f : fields) {
        int v = 0;
        if (!ParseAuthoredInt(f, v)) {
            error = LineError(fileName, line, "not an integer: " + QuoteField(f));
            return false;
        }
        values.push_back(v);
    }
    return true;
}

// One entry line of a case; `entry` stays empty for a line of another first field.
bool ParseEntry(std::string_view text, std::string_view fileName, int line,
                std::vector<PuzzleEntry>& entries, std::string& error) {
    std::vector<int> v;
    if (!ParseInts(SplitFields(text), fileName, line, v, error)) return false;
    if (v.empty()) {
        error = LineError(fileName, line, "a case's entry line is empty");
        return false;
    }
    const int kind = v[0];
    if (kind != DROP && kind != MOVE && kind != AUTO_MOVE && kind != AUTO_DROP) return true;
    const bool move = kind == MOVE || kind == AUTO_MOVE;
    const size_t expected = move ? 5 : 4;
    if (v.size() < expected) {
        error = LineError(fileName, line,
                          std::string(move ? "a move needs \"kind fx fy tx ty\""
                                           : "a drop needs \"kind type x y\"") +
                              ", found " + std::to_string(v.size()) + " fields");
        return false;
    }
    PuzzleEntry e;
    e.automatic = kind == AUTO_MOVE || kind == AUTO_DROP;
    e.line = line;
    if (move) {
        e.from = {v[1], v[2]};
        e.to = {v[3], v[4]};
    } else {
        // A king is placed like any piece (a script that starts from an empty board).
        if (v[1] < KING || v[1] > GENERAL) {
            error = LineError(fileName, line,
                              "a placed piece type must be 0..12, found " + std::to_string(v[1]));
            return false;
        }
        e.type = v[1];
        e.from = {v[2], v[3]};
    }
    entries.push_back(e);
    return true;
}

}  // namespace

bool ParsePuzzleFile(std::string_view text, std::string_view fileName, PuzzleFile& out,
                     std::string& error) {
    PuzzleFile result;
    if (!ParsePositionFile(text, fileName, result.position, error)) return false;
    std::vector<std::string_view> lines = SplitLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const int count = static_cast<int>(result.position.pieces.size());
    std::vector<int> v;
    for (int i = 3 + count; i < static_cast<int>(lines.size()); ++i) {
        const auto fields = SplitFields(lines[i]);
        if (fields.empty()) continue;
        if (fields.size() > 1) {
            if (fields.size() < TIP_FIELDS) {
                error = LineError(fileName, i,
                                  "a tip needs \"0 moveid picture message\", found " +
                                      std::to_string(fields.size()) + " fields");
                return false;
            }
            if (!ParseInts(fields, fileName, i, v, error)) return false;
            result.tips.push_back({v[1], v[2], v[3]});
            continue;
        }
        if (!ParseInts(fields, fileName, i, v, error)) return false;
        const int n = v[0];
        if (n < 1) {
            error =
                LineError(fileName, i, "a case needs at least 1 move, found " + std::to_string(n));
            return false;
        }
        const int entryLines = 2 * n - 1;
        if (i + entryLines > static_cast<int>(lines.size()) - 1) {
            error = LineError(fileName, i,
                              "the case of " + std::to_string(n) + " moves needs " +
                                  std::to_string(entryLines) + " entry lines; the file ends first");
            return false;
        }
        auto& entries = result.cases.emplace_back();
        for (int k = 1; k <= entryLines; ++k)
            if (!ParseEntry(lines[i + k], fileName, i + k, entries, error)) return false;
        i += entryLines;
    }
    out = std::move(result);
    return true;
}

}  // namespace stackmate
