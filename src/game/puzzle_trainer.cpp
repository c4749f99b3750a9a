/*
 * Picks mined puzzles for the player and keeps the ratings and the streak. Load fills the puzzle
 * list and the record that the other methods work on; LoadFromEngine fetches both texts for it.
 * Next filters the list by theme and draws among the puzzles rated nearest to the player, while
 * Daily depends on the date and the list alone. RecordTry updates the record in memory, which
 * changes what Next offers afterwards, and Save has to be called to store it.
 */
#include "game/puzzle_trainer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine.h"
#include "platform/log.h"
#include "settings/language.h"

namespace stackmate {

namespace {

// Serves both as the prefix of the mate themes and, standing alone in the table, as the mark of
// the entry for longer mates.
constexpr std::string_view MATE_THEME = "mate-in-";

// 64-bit FNV-1a: the daily puzzle's draw from the date alone.
uint64_t DateHash(std::string_view date) {
    uint64_t hash = 14695981039346656037ull;
    // Read as unsigned char so that a byte above 127 is not sign-extended before the xor.
    for (const unsigned char c : date) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IsMate(const MinedPuzzleEntry& puzzle) {
    return std::any_of(puzzle.themes.begin(), puzzle.themes.end(),
                       [](const std::string& t) { return t.starts_with(MATE_THEME); });
}

}  // namespace

bool TrainerTheme::Matches(const MinedPuzzleEntry& puzzle) const {
    if (theme.empty()) return true;
    // No exact theme match is made for this entry: a puzzle tagged "mate-in-4" passes with a
    // length of 3 or more. minLength is looked at only here.
    if (theme == MATE_THEME) return IsMate(puzzle) && puzzle.length >= minLength;
    return puzzle.HasTheme(theme);
}

// Next takes an index into this table, so reordering the entries changes what a given index
// selects.
const std::vector<TrainerTheme>& TrainerThemes() {
    static const std::vector<TrainerTheme> themes = {
        {Language::TRAINER_THEME_ALL, "", 1},
        {Language::TRAINER_THEME_ALL + 1, "mate-in-1", 1},
        {Language::TRAINER_THEME_ALL + 2, "mate-in-2", 1},
        {Language::TRAINER_THEME_ALL + 3, MATE_THEME, 3},
        {Language::TRAINER_THEME_ALL + 4, "drop-mate", 1},
        {Language::TRAINER_THEME_ALL + 5, "tower-capture", 1},
        {Language::TRAINER_THEME_ALL + 6, "stacking", 1},
        {Language::TRAINER_THEME_ALL + 7, "discovered-attack", 1},
        {Language::TRAINER_THEME_ALL + 8, "quiet-move", 1},
        {Language::TRAINER_THEME_ALL + 9, "sacrifice", 1},
        {Language::TRAINER_THEME_ALL + 10, "winning-tactic", 1},
    };
    return themes;
}

bool PuzzleTrainer::Load(std::string_view listText, const std::optional<std::string>& recordText,
                         std::string& error) {
    // Everything is reset first, so a second Load never mixes with the puzzles or the record of
    // the one before.
    puzzles_.clear();
    record_ = TrainerRecord{};
    recordDamaged_ = false;
    if (!ParseMinedPuzzleList(listText, LIST_RESOURCE, puzzles_, error)) return false;
    // No record text means a newcomer, not an error. When the record is refused the puzzles stay
    // loaded, although the result is false.
    if (recordText && !ParseTrainerRecord(*recordText, RECORD_FILE, record_, error)) {
        recordDamaged_ = true;
        return false;
    }
    return true;
}

bool PuzzleTrainer::LoadFromEngine(std::string& error) {
    if (!platform::Engine::HasCurrent()) {
        error = "no engine to read the trainer's files from";
        return false;
    }
    platform::Engine& engine = platform::Engine::Get();
    const std::optional<std::string> list =
        engine.text != nullptr ? engine.text->Load(LIST_RESOURCE) : std::nullopt;
    if (!list) {
        puzzles_.clear();
        error = std::string("the puzzle list ") + LIST_RESOURCE + " cannot be read";
        return false;
    }
    // A missing data folder is handled like a missing record.
    const std::optional<std::string> record =
        engine.data != nullptr ? engine.data->Read(RECORD_FILE) : std::nullopt;
    const bool loaded = Load(*list, record, error);
    if (!loaded) platform::LogError(error);
    return loaded;
}

bool PuzzleTrainer::Save() const {
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().data == nullptr) return false;
    platform::DataFolder& data = *platform::Engine::Get().data;
    // A record that could not be read is kept beside the new one, never written over.
    if (recordDamaged_)
        if (const std::optional<std::string> old = data.Read(RECORD_FILE))
            if (!data.Write(DAMAGED_RECORD_FILE, *old)) return false;
    if (!data.Write(RECORD_FILE, FormatTrainerRecord(record_))) {
        platform::LogError(std::string("the trainer's record ") + RECORD_FILE +
                           " could not be written");
        return false;
    }
    return true;
}

const MinedPuzzleEntry* PuzzleTrainer::Find(std::string_view name) const {
    const auto it = std::find_if(puzzles_.begin(), puzzles_.end(),
                                 [&](const MinedPuzzleEntry& e) { return e.name == name; });
    // Points into puzzles_, so it is good only until the next Load.
    return it == puzzles_.end() ? nullptr : &*it;
}

rating::Glicko2Rating PuzzleTrainer::RatingOf(const MinedPuzzleEntry& puzzle) const {
    if (const auto it = record_.puzzles.find(puzzle.name); it != record_.puzzles.end())
        return it->second;
    // A list rating of 1600 becomes rating 1600 with deviation 150 and the default volatility.
    return {static_cast<double>(puzzle.rating), NEW_PUZZLE_DEVIATION,
            rating::Glicko2Rating{}.volatility};
}

const MinedPuzzleEntry* PuzzleTrainer::Next(int theme, std::string_view current,
                                            const std::function<int(int)>& draw) const {
    const std::vector<TrainerTheme>& themes = TrainerThemes();
    // An index outside the table falls back to entry 0, which takes every puzzle.
    const TrainerTheme& filter =
        themes[theme >= 0 && theme < static_cast<int>(themes.size()) ? static_cast<size_t>(theme)
                                                                     : 0];
    std::vector<const MinedPuzzleEntry*> fresh, all;
    for (const MinedPuzzleEntry& e : puzzles_) {
        if (!filter.Matches(e) || e.name == current) continue;
        all.push_back(&e);
        // A puzzle counts as tried once RecordTry has stored a rating under its name.
        if (!record_.puzzles.contains(e.name)) fresh.push_back(&e);
    }
    std::vector<const MinedPuzzleEntry*>& pool = fresh.empty() ? all : fresh;
    // Also empty when the theme's one puzzle is `current`.
    if (pool.empty()) return nullptr;
    const double target = record_.player.rating;
    // Nearest first; the list's order keeps equal distances in one order everywhere.
    std::stable_sort(pool.begin(), pool.end(), [&](const auto* a, const auto* b) {
        // For a player at 1500, puzzles rated 1480, 1560 and 1540 lie 20, 60 and 40 away and are
        // ordered 1480, 1540, 1560.
        return std::abs(RatingOf(*a).rating - target) < std::abs(RatingOf(*b).rating - target);
    });
    const int nearest = std::min<int>(NEAREST, static_cast<int>(pool.size()));
    // Without `draw` the nearest is taken. The clamp keeps the index inside the pool: with 3
    // puzzles left, a draw of 5 becomes 2.
    const int pick = draw ? std::clamp(draw(nearest), 0, nearest - 1) : 0;
    return pool[static_cast<size_t>(pick)];
}

const MinedPuzzleEntry* PuzzleTrainer::Daily(std::string_view date) const {
    // Also keeps the modulo below from dividing by zero.
    if (puzzles_.empty()) return nullptr;
    // The same date gives the same puzzle only for the same list in the same order; adding a
    // puzzle can change the pick for any date.
    return &puzzles_[DateHash(date) % puzzles_.size()];
}

std::string PuzzleTrainer::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    // tm_year counts from 1900 and tm_mon from 0. The zero padding matters, since Daily hashes the
    // text itself.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday);
    return date;
}

TrainerTry PuzzleTrainer::RecordTry(const MinedPuzzleEntry& puzzle, bool solved) {
    TrainerTry t;
    t.solved = solved;
    // Both old ratings are copied before either update, so the player and the puzzle are each
    // rated against the other's value from before the try.
    t.before = record_.player;
    t.puzzleBefore = RatingOf(puzzle);
    const double score = solved ? 1.0 : 0.0;
    t.after = rating::Glicko2Update(t.before, {{t.puzzleBefore, score}}, TAU);
    // The puzzle's score is the complement: a solved try gives the player 1 and the puzzle 0.
    t.puzzleAfter = rating::Glicko2Update(t.puzzleBefore, {{t.before, 1.0 - score}}, TAU);
    record_.player = t.after;
    // From now on RatingOf returns this rating instead of the list's, and Next no longer counts
    // the puzzle as fresh.
    record_.puzzles[puzzle.name] = t.puzzleAfter;
    ++record_.tries;
    if (solved) {
        ++record_.solved;
        ++record_.streak;
        record_.bestStreak = std::max(record_.bestStreak, record_.streak);
    } else {
        // bestStreak is kept: after five solved in a row from a new record, a failure leaves
        // streak 0 and bestStreak 5.
        record_.streak = 0;
    }
    t.streak = record_.streak;
    t.bestStreak = record_.bestStreak;
    return t;
}

}  // namespace stackmate
