/*
 * Maps level numbers, sides and stored player names to display text in the loaded language, with
 * English as the fallback. ShownPlayerName recognises the stored placeholder forms and hands each
 * to the matching function, which gets its text through MessageOr.
 */
#include "settings/player_names.h"

#include <charconv>

#include "settings/language.h"

namespace stackmate {

// Indexed by level from 0, in the same order as ENGLISH in LevelName.
const int LEVEL_MESSAGES[5] = {44, 45, 46, 47, Language::MASTER};

namespace {

// The loaded language's message, or the English one where no language is loaded (the
// headless programs).
std::string MessageOr(int id, const char* english) {
    if (Language::instance == nullptr || !Language::instance->IsLoaded()) return english;
    return Language::Message(id);
}

}  // namespace

std::string LevelName(int level) {
    static constexpr const char* ENGLISH[] = {"Beginner", "Easy", "Medium", "Hard", "Master"};
    // A level outside 0 to 4 gets the general computer name, which also keeps both array reads in
    // bounds.
    if (level < 0 || level > 4) return ComputerName();
    return MessageOr(LEVEL_MESSAGES[level], ENGLISH[level]);
}

std::string DefaultPlayerName(int side) {
    return side == 1 ? MessageOr(Language::PLAYER_TWO, "Player 2")
                     : MessageOr(Language::PLAYER_ONE, "Player 1");
}

std::string ComputerName() {
    return MessageOr(Language::COMPUTER, "Computer");
}

std::string ShownPlayerName(const std::string& stored, int side) {
    // A numbered placeholder overrides `side`: "Player2" gives the second player's name even for
    // side 0. Only an empty name uses `side`.
    if (stored.empty() || stored == "Player1" || stored == "Player2")
        return DefaultPlayerName(stored == "Player2" ? 1 : stored == "Player1" ? 0 : side);
    if (stored == "Cpu") return ComputerName();
    constexpr std::string_view LEVEL_PREFIX = "difficulty-";
    if (stored.rfind(LEVEL_PREFIX, 0) == 0) {
        const char* first = stored.data() + LEVEL_PREFIX.size();
        const char* last = stored.data() + stored.size();
        int number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        // The whole rest must be a number from 1 to 5: "difficulty-3" gives LevelName(2), Medium,
        // while "difficulty-3x" and "difficulty-7" are returned unchanged.
        if (error == std::errc() && end == last && number >= 1 && number <= 5)
            return LevelName(number - 1);
    }
    return stored;
}

}  // namespace stackmate
