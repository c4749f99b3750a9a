#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/mined_puzzle_list.h"
#include "game/trainer_record.h"

namespace stackmate {

// A theme a trainer run may keep to, as the menu offers it: its message, the theme a puzzle
// must carry (empty: any) and, for the longer mates, the least length.
struct TrainerTheme {
    int message = 0;
    std::string_view theme;
    int minLength = 1;
    bool Matches(const MinedPuzzleEntry& puzzle) const;
};
// The menu's themes in order; the first takes every puzzle.
const std::vector<TrainerTheme>& TrainerThemes();

// How a try went: both ratings before and after, and the streak after it.
struct TrainerTry {
    bool solved = false;
    rating::Glicko2Rating before, after;
    rating::Glicko2Rating puzzleBefore, puzzleAfter;
    int streak = 0, bestStreak = 0;
};

// The puzzle trainer: an endless run of mined puzzles, each picked near the player's puzzle
// rating, both ratings moved by Glicko-2 after every try (the player winning when the puzzle
// is solved without a wrong turn, the puzzle when not), a streak of puzzles solved in a row,
// and a daily puzzle that is the same for everyone on a date.
class PuzzleTrainer {
  public:
    static constexpr const char* LIST_RESOURCE = "Puzzles/Mined/Mined_List";
    // The name a mined puzzle is started under (the game reads "Puzzles/" + it).
    static constexpr const char* PUZZLE_FOLDER = "Mined/";
    static constexpr const char* RECORD_FILE = "Trainer/Rating.txt";
    static constexpr const char* DAMAGED_RECORD_FILE = "Trainer/Rating.damaged.txt";
    // A puzzle nobody here has tried yet: its list rating, held this loosely.
    static constexpr double NEW_PUZZLE_DEVIATION = 150;
    // The next puzzle is drawn among this many of the nearest by rating.
    static constexpr int NEAREST = 8;
    // Glicko-2's constant on the change of volatility (Glickman's example takes 0.5).
    static constexpr double TAU = 0.5;

    // Takes the list's text and the stored record's (nothing for a newcomer). False, with
    // `error`, for a list that cannot be read (the trainer then has no puzzles) or a damaged
    // record (the trainer then starts afresh, and Save sets the damaged file aside first).
    bool Load(std::string_view listText, const std::optional<std::string>& recordText,
              std::string& error);
    // The same from the current engine: the list from its resources, the record from its data
    // folder.
    bool LoadFromEngine(std::string& error);
    // Writes the record to the engine's data folder (atomically); false when it cannot.
    bool Save() const;

    const std::vector<MinedPuzzleEntry>& Puzzles() const { return puzzles_; }
    const TrainerRecord& Record() const { return record_; }
    const MinedPuzzleEntry* Find(std::string_view name) const;
    // A puzzle's rating here: its own once tried, else the list's.
    rating::Glicko2Rating RatingOf(const MinedPuzzleEntry& puzzle) const;

    // The next puzzle of a run of theme `theme` (an index of TrainerThemes), other than
    // `current`: one of the NEAREST to the player's rating among the theme's puzzles not tried
    // yet (among all of the theme once every one was tried), `draw(n)` choosing 0 .. n - 1.
    // Null when the theme has none.
    const MinedPuzzleEntry* Next(int theme, std::string_view current,
                                 const std::function<int(int)>& draw) const;
    // The daily puzzle of `date` ("YYYY-MM-DD"): the same for everyone on that date, whatever
    // each one's rating and record.
    const MinedPuzzleEntry* Daily(std::string_view date) const;
    // Today's date in UTC, so that the daily puzzle changes at the same moment everywhere.
    static std::string Today();

    // Counts a try: the player against the puzzle, one rating period each.
    TrainerTry RecordTry(const MinedPuzzleEntry& puzzle, bool solved);

  private:
    std::vector<MinedPuzzleEntry> puzzles_;  // in the list's order (by name)
    TrainerRecord record_;
    bool recordDamaged_ = false;
};

}  // namespace stackmate
