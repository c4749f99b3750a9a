#pragma once

#include <map>
#include <string>
#include <string_view>

#include "rating/glicko2.h"

namespace stackmate {

// What the puzzle trainer remembers of the player: the puzzle rating, the streak of puzzles
// solved in a row and the longest one, the tries and solves, and the rating of every mined
// puzzle the player has tried (which moves with each try, from the list's starting rating).
struct TrainerRecord {
    rating::Glicko2Rating player;
    int streak = 0;
    int bestStreak = 0;
    int tries = 0;
    int solved = 0;
    std::map<std::string, rating::Glicko2Rating, std::less<>> puzzles;
};

// The record's text, one fact a line:
//   player RATING DEVIATION VOLATILITY
//   streak CURRENT BEST
//   tries TRIES SOLVED
//   puzzle NAME RATING DEVIATION VOLATILITY   (one line per puzzle tried)
// Blank lines and '#' comments are skipped. Refused, with `error` = "FILE:LINE: what is
// wrong" and `out` untouched: an unknown word, a line of other fields, a number that is not
// one, a deviation or volatility not above 0, and a negative count.
bool ParseTrainerRecord(std::string_view text, std::string_view fileName, TrainerRecord& out,
                        std::string& error);
std::string FormatTrainerRecord(const TrainerRecord& record);

}  // namespace stackmate
