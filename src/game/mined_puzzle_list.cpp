/*
 * Turns the text list of mined puzzles into entries and back. When reading, ForEachAuthoredRecord
 * passes one record at a time to a callback that checks its words and values and adds an entry to
 * a local vector; a refused record fails the whole read. The caller's vector is replaced only
 * after the full text has passed. Writing puts the fields out in the order that reading expects.
 */
#include "game/mined_puzzle_list.h"

#include <algorithm>
#include <set>

#include "rules/authored_data.h"

namespace stackmate {

namespace {

// The name plus four pairs of a keyword and its value: 1 + 4 * 2 = 9.
constexpr size_t LINE_FIELDS = 9;
constexpr size_t MAX_NAME = 64;
constexpr int FORMATS = 3;

bool IsName(std::string_view name) {
    return !name.empty() && name.size() <= MAX_NAME &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

// Empty stretches between commas are dropped, so "a,,b" gives a and b, and an empty list gives no
// themes.
std::vector<std::string> SplitThemes(std::string_view list) {
    std::vector<std::string> themes;
    size_t start = 0;
    while (start <= list.size()) {
        // With no comma left, find returns npos and min turns it into the list's end; start then
        // becomes size + 1, which ends the loop.
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) themes.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return themes;
}

}  // namespace

bool MinedPuzzleEntry::HasTheme(std::string_view theme) const {
    return std::find(themes.begin(), themes.end(), theme) != themes.end();
}

bool ParseMinedPuzzleList(std::string_view text, std::string_view fileName,
                          std::vector<MinedPuzzleEntry>& out, std::string& error) {
    std::vector<MinedPuzzleEntry> entries;
    std::set<std::string, std::less<>> names;
    const bool read = ForEachAuthoredRecord(
        text, fileName,
        [&](const AuthoredRecord& record) {
            const auto& f = record.fields;
            auto refuse = [&](const std::string& what) {
                error = AuthoredError(fileName, record.line, what);
                return false;
            };
            // The count is tested first, so the indexes that follow are within the record.
            if (f.size() != LINE_FIELDS || f[1] != "format" || f[3] != "theme" ||
                f[5] != "length" || f[7] != "rating")
                return refuse("expected \"NAME format F theme T,... length L rating R\"");
            MinedPuzzleEntry e;
            if (!IsName(f[0]))
                return refuse("the name " + QuoteField(f[0]) + " is not a puzzle name");
            e.name = std::string(f[0]);
            if (!ParseAuthoredInt(f[2], e.format) || e.format < 0 || e.format >= FORMATS)
                return refuse("the format must be 0, 1 or 2, found " + QuoteField(f[2]));
            e.themes = SplitThemes(f[4]);
            if (!ParseAuthoredInt(f[6], e.length) || e.length < 1)
                return refuse("the length must be a whole number from 1, found " +
                              QuoteField(f[6]));
            if (!ParseAuthoredInt(f[8], e.rating))
                return refuse("the rating must be a whole number, found " + QuoteField(f[8]));
            // insert reports false in second when an earlier record already had the name.
            if (!names.insert(e.name).second)
                return refuse("the puzzle " + e.name + " is listed twice");
            entries.push_back(std::move(e));
            return true;
        },
        error);
    if (!read) return false;
    out = std::move(entries);
    return true;
}

std::string FormatMinedPuzzleList(const std::vector<MinedPuzzleEntry>& entries) {
    std::string text;
    for (const MinedPuzzleEntry& e : entries) {
        std::string themes;
        for (const std::string& t : e.themes)
            themes += (themes.empty() ? "" : ",") + t;
        text += e.name + " format " + std::to_string(e.format) + " theme " + themes + " length " +
                std::to_string(e.length) + " rating " + std::to_string(e.rating) + "\n";
    }
    return text;
}

}  // namespace stackmate
