#include "settings/player_names.h"

#include <gtest/gtest.h>

#include "settings/language.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

class PlayerNamesTest : public test::HeadlessTest {};

// The names the game wrote for nobody in particular read in the loaded language; anything else
// is a player's own name and stays as it is.
TEST_F(PlayerNamesTest, StoredDefaultNamesAreShownInTheLoadedLanguage) {
    const struct {
        int language;  // 0 English, 2 French, 4 Russian
        const char* stored;
        int side;
        const char* shown;
    } cases[] = {
        {0, "Player1", 0, "Player 1"},
        {0, "", 1, "Player 2"},
        {0, "Player2", 0, "Player 2"},
        {0, "Cpu", 1, "Computer"},
        {0, "difficulty-1", 0, "Beginner"},
        {0, "difficulty-5", 1, "Master"},
        {2, "difficulty-4", 1, "Difficile"},
        {2, "Player1", 0, "Joueur 1"},
        {4, "Cpu", 0, "Компьютер"},
        {0, "difficulty-6", 0, "difficulty-6"},
        {0, "difficulty-2x", 0, "difficulty-2x"},
        {0, "Alice B", 0, "Alice B"},
    };
    for (const auto& c : cases) {
        Language::Create().LoadLanguage(c.language);
        EXPECT_EQ(ShownPlayerName(c.stored, c.side), c.shown)
            << c.stored << " in language " << c.language;
    }
}

}  // namespace
}  // namespace stackmate
