/*
 * Reads authored text that gives the number of pieces of each kind a side starts with.
 * LoadPieceSet fetches the file's text and hands it to ParsePieceSet, which runs ParseRecord on
 * the records one by one and then checks the set as a whole. The first fault ends the work with a
 * message that names the file.
 */
#include "rules/piece_set.h"

#include <numeric>

#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace {

// One record "KIND COUNT" into `set`; `firstLine` remembers where each kind was given.
bool ParseRecord(const AuthoredRecord& record, PieceSet& set,
                 std::array<int, RESERVE_KINDS>& firstLine, std::string& what) {
    // The kind is read before the field count is checked, so a record must arrive with at least
    // one field.
    const auto& fields = record.fields;
    const PIECE_TYPE kind = PieceTypeFromName(fields[0]);
    if (kind == NONE) {
        what = "unknown kind " + QuoteField(fields[0]);
        return false;
    }
    if (kind == PROMOTED_PAWN) {
        what = "PROMOTED_PAWN enters the board only by promotion and is never in the set";
        return false;
    }
    if (fields.size() != 2) {
        what = "expected KIND COUNT, found " + std::to_string(fields.size()) + " field(s)";
        return false;
    }
    int count = 0;
    if (!ParseAuthoredInt(fields[1], count)) {
        what = "count " + QuoteField(fields[1]) + " is not an integer";
        return false;
    }
    if (count < 0) {
        what = "count " + std::to_string(count) + " is negative";
        return false;
    }
    if (count > PIECE_SET_COUNT_LIMIT) {
        what =
            "count " + std::to_string(count) + " is above " + std::to_string(PIECE_SET_COUNT_LIMIT);
        return false;
    }
    if (kind == KING && count != 1) {
        what = "the set must hold exactly one KING, not " + std::to_string(count);
        return false;
    }
    // NONE and PROMOTED_PAWN were refused above, so `kind` is a valid index here. A stored 0 means
    // "not given yet", which needs record lines numbered from 1.
    int& seen = firstLine[kind];
    if (seen != 0) {
        what = std::string(PieceTypeName(kind)) + " is listed twice (first on line " +
               std::to_string(seen) + ")";
        return false;
    }
    seen = record.line;
    set[kind] = count;
    return true;
}

}  // namespace

int PieceSetTotal(const PieceSet& set) {
    return std::accumulate(set.begin(), set.end(), 0);
}

bool ParsePieceSet(std::string_view text, std::string_view fileName, PieceSet& out,
                   std::string& error) {
    PieceSet set{};
    std::array<int, RESERVE_KINDS> firstLine{};
    std::string what;
    const bool read = ForEachAuthoredRecord(
        text, fileName,
        [&](const AuthoredRecord& record) {
            if (ParseRecord(record, set, firstLine, what)) return true;
            error = AuthoredError(fileName, record.line, what);
            return false;
        },
        error);
    if (!read) return false;
    // The test is on the line, not the count: "KIND 0" is a valid way to leave a kind out, while
    // silence is a fault.
    for (int kind = 0; kind < RESERVE_KINDS; ++kind)
        if (firstLine[kind] == 0) {
            error = AuthoredError(fileName, 0, "no line for " + std::string(PieceTypeName(kind)));
            return false;
        }
    // The sum cannot overflow: 13 kinds of at most 243 pieces make 3159.
    if (const int total = PieceSetTotal(set); total < PIECE_SET_MIN_TOTAL) {
        error = AuthoredError(fileName, 0,
                              "the set holds " + std::to_string(total) + " pieces; a side places " +
                                  std::to_string(PIECE_SET_MIN_TOTAL) + " before the free moves");
        return false;
    }
    // Written only after the last check, which keeps the caller's set intact on a fault.
    out = set;
    return true;
}

bool LoadPieceSet(const std::filesystem::path& file, PieceSet& out, std::string& error) {
    std::string text;
    if (!ReadAuthoredFile(file, text, error, AUTHORED_FILE_LIMIT)) return false;
    return ParsePieceSet(text, file.string(), out, error);
}

}  // namespace stackmate
