/*
 * Turns the text of a pattern table into a PatternTable, or refuses it with a message that names
 * the place and the fault. Loading reads the whole file and hands its text to the parser, which
 * goes record by record and, within a record, step by step. The inner parsers only describe the
 * fault; the outer one adds file and line. A grid of first line numbers, shared by all records,
 * catches repeated entries and afterwards shows which are absent. The result is built aside and
 * handed over only when complete.
 */
#include "rules/pattern_file.h"

#include <array>

#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace {

std::string KindAndTier(int kind, int tier) {
    return std::string(PieceTypeName(kind)) + " tier " + std::to_string(tier);
}

// One step field "sx,sy,r"; on a fault `what` says why.
bool ParseStep(std::string_view field, Vec3i& step, std::string& what) {
    std::array<std::string_view, 3> parts;
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t comma = field.find(',', start);
        // For the last part comma is npos, and substr cuts the huge length to the end of the
        // field. Parts past the third are counted but not stored, so "1,0,0,5" gives count 4 and
        // is refused below.
        if (count < parts.size()) parts[count] = field.substr(start, comma - start);
        ++count;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count == 1) {
        what = "stray field " + QuoteField(field) + " (a step is sx,sy,r)";
        return false;
    }
    if (count != 3) {
        what = "malformed step " + QuoteField(field) + " (a step is sx,sy,r)";
        return false;
    }
    std::array<int, 3> values{};
    for (size_t i = 0; i < 3; ++i) {
        if (!ParseAuthoredInt(parts[i], values[i])) {
            what = "malformed step " + QuoteField(field) + ": " + QuoteField(parts[i]) +
                   " is not an integer";
            return false;
        }
        if (values[i] < -PATTERN_VALUE_LIMIT || values[i] > PATTERN_VALUE_LIMIT) {
            what = "step " + QuoteField(field) + " has a value outside -" +
                   std::to_string(PATTERN_VALUE_LIMIT) + ".." + std::to_string(PATTERN_VALUE_LIMIT);
            return false;
        }
    }
    step = {values[0], values[1], values[2]};
    // Only a step in use must move the piece: "0,0,0" is refused, while "0,0,-1" passes because a
    // negative r makes the step inactive.
    if (step.x == 0 && step.y == 0 && step.z >= 0) {
        what = "step " + QuoteField(field) + " does not move the piece";
        return false;
    }
    return true;
}

// One record "KIND TIER ADDITIVE STEP..." into `table`; `firstLine` remembers where each kind
// and tier was given.
bool ParseRecord(const AuthoredRecord& record, PatternTable& table,
                 std::array<std::array<int, 3>, 14>& firstLine, std::string& what) {
    const auto& fields = record.fields;
    const PIECE_TYPE kind = PieceTypeFromName(fields[0]);
    // NONE must be refused before kind is used as an index into firstLine and table.
    if (kind == NONE) {
        what = "unknown kind " + QuoteField(fields[0]);
        return false;
    }
    if (fields.size() < 3) {
        what = "expected KIND TIER ADDITIVE STEP..., found " + std::to_string(fields.size()) +
               " field(s)";
        return false;
    }
    int tier = 0;
    if (!ParseAuthoredInt(fields[1], tier)) {
        what = "tier " + QuoteField(fields[1]) + " is not an integer";
        return false;
    }
    if (tier < 0 || tier > 2) {
        what = "tier " + std::to_string(tier) + " is outside 0..2";
        return false;
    }
    int additive = 0;
    if (!ParseAuthoredInt(fields[2], additive)) {
        what = "ADDITIVE " + QuoteField(fields[2]) + " is not an integer";
        return false;
    }
    if (additive != 0 && additive != 1) {
        what = "ADDITIVE " + std::to_string(additive) + " is not 0 or 1";
        return false;
    }
    // Zero means not listed yet, so record.line must never be 0 for a real record.
    int& seen = firstLine[kind][tier];
    if (seen != 0) {
        what = KindAndTier(kind, tier) + " is listed twice (first on line " + std::to_string(seen) +
               ")";
        return false;
    }
    seen = record.line;

    Moves& moves = table[kind].moves[tier];
    moves.additive = additive == 1;
    // At least three fields were checked above, so the subtraction cannot wrap. Exactly three
    // fields give a tier with no steps.
    moves.pos.reserve(fields.size() - 3);
    for (size_t i = 3; i < fields.size(); ++i) {
        Vec3i step;
        if (!ParseStep(fields[i], step, what)) return false;
        moves.pos.push_back(step);
    }
    return true;
}

}  // namespace

bool ParsePatternTable(std::string_view text, std::string_view fileName, PatternTable& out,
                       std::string& error) {
    // Filled in place of out, so a fault in a late record leaves the caller's table as it was.
    PatternTable table{};
    std::array<std::array<int, 3>, 14> firstLine{};
    std::string what;
    // A false result has two sources: a refused record, whose message the callback writes, or a
    // fault found by the reader itself, which gets the same error string.
    const bool read = ForEachAuthoredRecord(
        text, fileName,
        [&](const AuthoredRecord& record) {
            if (ParseRecord(record, table, firstLine, what)) return true;
            error = AuthoredError(fileName, record.line, what);
            return false;
        },
        error);
    if (!read) return false;
    // All 14 x 3 = 42 pairs must have been given; the first gap in kind and tier order is the one
    // reported.
    for (int kind = 0; kind < 14; ++kind)
        for (int tier = 0; tier < 3; ++tier)
            if (firstLine[kind][tier] == 0) {
                error = AuthoredError(fileName, 0, "no line for " + KindAndTier(kind, tier));
                return false;
            }
    out = std::move(table);
    return true;
}

bool LoadPatternTable(const std::filesystem::path& file, PatternTable& out, std::string& error) {
    std::string text;
    // On failure the reader has already been given error to fill, and out has not been touched.
    if (!ReadAuthoredFile(file, text, error, AUTHORED_FILE_LIMIT)) return false;
    return ParsePatternTable(text, file.string(), out, error);
}

}  // namespace stackmate
