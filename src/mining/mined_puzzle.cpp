/*
 * Turns a mined puzzle into what is stored of it: a name, a theme list, a rating and the puzzle
 * file. ToPuzzleFile converts each line turn by turn through EntryOf, and Name hashes the
 * position's formatted text, so the lines, themes and rating have no effect on it.
 */
#include "mining/mined_puzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mining/themes.h"

namespace stackmate::mining {

namespace {
constexpr int BASE_RATING = 900;
constexpr int RATING_PER_TURN = 200;
constexpr int RATING_PER_DOUBLING = 80;  // per doubling of the key's nodes beyond the first 1000
constexpr int TACTIC_BONUS = 100;
constexpr int MIN_RATING = 600;
constexpr int MAX_RATING = 2600;
constexpr int NO_PICTURE = -1;
}  // namespace

std::string ContentHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the terminating zero; the format pads with leading zeros, so the length
    // is fixed.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string MinedPuzzle::Name() const {
    return ContentHash(FormatPositionFile(position));
}

std::string MinedPuzzle::ThemeList() const {
    std::string list;
    for (const std::string& theme : themes)
        list += (list.empty() ? "" : ",") + theme;
    return list;
}

// A drop has no origin square, so its target goes into `from` and `to` keeps its default.
PuzzleEntry EntryOf(const master::Move& move) {
    PuzzleEntry e;
    if (move.IsDrop()) {
        e.type = move.dropKind;
        e.from = {move.toX, move.toY};
    } else {
        e.from = {move.fromX, move.fromY};
        e.to = {move.toX, move.toY};
    }
    return e;
}

PuzzleFile MinedPuzzle::ToPuzzleFile() const {
    PuzzleFile file;
    file.position = position;
    // A negative goal means there is no tip to show.
    if (const int goal = GoalTip(*this); goal >= 0) file.tips.push_back({0, NO_PICTURE, goal});
    // Before the last turn of a longer mate: the opponent has answered, mate in one is left.
    if (kind == Kind::MATE && length >= 2)
        file.tips.push_back({length - 1, NO_PICTURE, FinishTip()});
    for (const std::vector<master::Move>& line : lines) {
        std::vector<PuzzleEntry> entries;
        for (const master::Move& m : line)
            entries.push_back(EntryOf(m));
        file.cases.push_back(std::move(entries));
    }
    return file;
}

// A mate of 3 turns with 3000 key nodes gives log2(1 + 3) = 2 doublings, so 900 + 400 + 160 =
// 1460; a tactic would get 1560. The added 1 keeps the logarithm at zero for no nodes.
int PuzzleRating(MinedPuzzle::Kind kind, int length, uint64_t keyNodes) {
    const double doublings = std::log2(1.0 + static_cast<double>(keyNodes) / 1000.0);
    const int rating = BASE_RATING + RATING_PER_TURN * (length - 1) +
                       static_cast<int>(std::lround(RATING_PER_DOUBLING * doublings)) +
                       (kind == MinedPuzzle::Kind::TACTIC ? TACTIC_BONUS : 0);
    return std::clamp(rating, MIN_RATING, MAX_RATING);
}

}  // namespace stackmate::mining
