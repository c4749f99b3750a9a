/*
 * Writes a game's turns as the archive's text and reads them back, one line a turn.
 */
#include "server/store/records.h"

#include <charconv>

namespace stackmate::server::store {

// Turns at 1200 and 3400 ms become "1200 A\n3400 B". A payload must hold no newline, since
// ParseTurns would split it there.
std::string FormatTurns(const std::vector<ArchivedTurn>& turns) {
    std::string out;
    for (const ArchivedTurn& turn : turns) {
        if (!out.empty()) out += '\n';
        out += std::to_string(turn.atMs);
        out += ' ';
        out += turn.payload;
    }
    return out;
}

std::vector<ArchivedTurn> ParseTurns(const std::string& text) {
    std::vector<ArchivedTurn> turns;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const size_t blank = line.find(' ');
        ArchivedTurn turn;
        // A line without a blank, or with stray characters between number and blank ("12x A"), is
        // dropped; only the first blank divides, so a payload keeps its own.
        if (blank != std::string_view::npos &&
            std::from_chars(line.data(), line.data() + blank, turn.atMs).ptr ==
                line.data() + blank) {
            turn.payload = std::string(line.substr(blank + 1));
            turns.push_back(std::move(turn));
        }
        start = end + 1;
    }
    return turns;
}

}  // namespace stackmate::server::store
