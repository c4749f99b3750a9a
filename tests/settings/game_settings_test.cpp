/*
 * Checks how the game settings hold the choices for a game, which of them reach the preference
 * store, and what validation and Reset do to them. The game mode selects the key prefix (AI_,
 * Player_, Online_), so a test sets the mode before the choice whose key it reads. Most checks
 * therefore look at a getter and at the store behind it.
 */
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

class GameSettingsTest : public test::HeadlessTest {
  protected:
    platform::PreferenceStore& Store() { return *engine.preferences; }
    GameSettings& settings = GameSettings::Create();
};

TEST_F(GameSettingsTest, FirstObjectIsTheSharedOneAndGoesWithItsEngine) {
    EXPECT_EQ(GameSettings::instance, &settings);
    EXPECT_EQ(&GameSettings::Create(), &settings);
    {
        // A second object must neither take over the shared pointer when constructed nor clear it
        // when its scope ends, hence one check inside the block and one after it.
        GameSettings duplicate;
        EXPECT_EQ(GameSettings::instance, &settings);
    }
    EXPECT_EQ(GameSettings::instance, &settings);
    engine.scenes.UnloadAll();
    EXPECT_EQ(GameSettings::instance, nullptr);
}

TEST_F(GameSettingsTest, RandomSideIsStoredAsZeroAndDrawnWhenValidated) {
    std::set<int> sides;
    // If both sides are equally likely, 32 draws all fall on one side with a chance of 2 / 2^32,
    // about one in two billion, so the count of two below is stable.
    for (int i = 0; i < 32; ++i) {
        settings.SetGameMode(VERSUS_AI);
        // Set anew each round, because validation replaces -1 by the drawn side and a side already
        // chosen is kept.
        settings.SetPlayer(-1);
        // The store holds the side plus one: -1 is stored as 0 here, and 1 as 2 below. The default
        // 99 tells a stored 0 from a missing key.
        EXPECT_EQ(Store().GetInt("AI_Player", 99), 0);
        EXPECT_TRUE(settings.ValidateSettings());
        EXPECT_TRUE(settings.GetPlayer() == 0 || settings.GetPlayer() == 1);
        sides.insert(settings.GetPlayer());
    }
    EXPECT_EQ(sides.size(), 2u);

    settings.SetPlayer(1);
    EXPECT_EQ(Store().GetInt("AI_Player"), 2);
    settings.ValidateSettings();
    EXPECT_EQ(settings.GetPlayer(), 1);
}

TEST_F(GameSettingsTest, SavedFormationWithoutANameFailsValidation) {
    settings.SetGameMode(VERSUS_AI);
    settings.SetFormationType(2);
    EXPECT_FALSE(settings.ValidateSettings());
    settings.SetSavedFormation("mine");
    EXPECT_TRUE(settings.ValidateSettings());
    EXPECT_EQ(Store().GetString("LastFormation"), "mine");
    EXPECT_EQ(Store().GetInt("AI_Formation"), 2);
    // The choice was made against the AI, so the key of the two-player mode must stay absent.
    EXPECT_FALSE(Store().HasKey("Player_Formation"));

    // A replay, puzzle or save slot read by name is no choice of formation.
    settings.SetFormationName("First game");
    EXPECT_EQ(Store().GetString("LastFormation"), "mine");

    settings.SetGameMode(VERSUS_PLAYER);
    settings.SetFormationType(2);
    // Cleared explicitly, so that the failure does not depend on the name "First game" set above.
    settings.SetFormationName("");
    EXPECT_FALSE(settings.ValidateSettings()) << "two players need the formation's name too";
}

TEST_F(GameSettingsTest, BoardSizeFollowsTheRulesVariant) {
    settings.SetGameMode(VERSUS_AI);
    settings.SetGameType(1);
    EXPECT_EQ(settings.GetTiles(), 8);
    EXPECT_EQ(Store().GetInt("AI_gamemode"), 1);

    // A standard game chosen next is played on the full board again.
    settings.SetGameType(0);
    EXPECT_EQ(settings.GetTiles(), 9);
    // The small board comes first, so that the 9 expected next must be set by type 2 and cannot be
    // left over from type 0.
    settings.SetGameType(1);
    settings.SetGameType(2);
    EXPECT_EQ(settings.GetTiles(), 9);

    settings.SetGameMode(ONLINE);
    settings.SetGameType(1);
    EXPECT_EQ(Store().GetInt("Online_gamemode"), 1);
    // A second store opened on the same file sees the value only if the setter has already written
    // it to disk.
    EXPECT_EQ(platform::PreferenceStore(PreferenceFile()).GetInt("Online_gamemode"), 1);

    settings.SetGameMode(PUZZLE);
    settings.SetGameType(2);
    EXPECT_FALSE(Store().HasKey("Player_gamemode"));

    settings.Reset();
    EXPECT_EQ(settings.GetTiles(), 9);
    EXPECT_EQ(settings.GetGameType(), 0);
}

TEST_F(GameSettingsTest, TimerOptionsUseTheTableAndAreStoredPerMode) {
    struct Case {
        int mode, option, gameSeconds, playerSeconds;
        const char *gameKey, *playerKey;
    };
    // The option number is what gets stored, while the getters return seconds: option 4 gives 3600
    // and 60. Options 5 and -1 give no time limit, yet are stored unchanged.
    const Case cases[] = {
        {VERSUS_AI, 0, 0, 0, "AI_GameTimer", "AI_PlayerTimer"},
        {VERSUS_AI, 4, 3600, 60, "AI_GameTimer", "AI_PlayerTimer"},
        {VERSUS_PLAYER, 2, 900, 15, "Player_GameTimer", "Player_PlayerTimer"},
        {VERSUS_PLAYER, 5, 0, 0, "Player_GameTimer", "Player_PlayerTimer"},
        {VERSUS_PLAYER, -1, 0, 0, "Player_GameTimer", "Player_PlayerTimer"},
    };
    for (const Case& c : cases) {
        // Without this, a value stored by an earlier case of the same mode could hide a setter
        // that stores nothing.
        Store().DeleteAll();
        settings.SetGameMode(c.mode);
        settings.SetGameTimer(c.option, false);
        settings.SetPlayerTimer(c.option, false);
        EXPECT_EQ(settings.GetGameTimer(), c.gameSeconds) << "option " << c.option;
        EXPECT_EQ(settings.GetPlayerTimer(), c.playerSeconds) << "option " << c.option;
        EXPECT_EQ(Store().GetInt(c.gameKey, 99), c.option);
        EXPECT_EQ(Store().GetInt(c.playerKey, 99), c.option);
    }

    // A replay's clock is taken in seconds as it stands and not stored.
    Store().DeleteAll();
    settings.SetGameTimer(1234, true);
    settings.SetPlayerTimer(7, true);
    EXPECT_EQ(settings.GetGameTimer(), 1234);
    EXPECT_EQ(settings.GetPlayerTimer(), 7);
    EXPECT_FALSE(Store().HasKey("Player_GameTimer"));
}

TEST_F(GameSettingsTest, ResetClearsThePerGameChoicesOnly) {
    // Each choice gets a value other than the one expected after Reset, or one that must survive
    // it, so that both clearing and keeping show.
    settings.SetGameMode(VERSUS_AI);
    settings.SetPlayer(1);
    settings.SetCameraType(MIRROR);
    settings.SetAIDifficulty(3);
    settings.SetExploreDifficulty_2(2);
    settings.SetFormationType(2);
    settings.SetFormationName("f");
    settings.SetGameTimer(3, false);
    settings.SetPlayerTimer(3, false);
    settings.SetGameType(1);
    settings.ResumeGame();

    settings.Reset();
    EXPECT_EQ(settings.GetGameMode(), 0);
    EXPECT_EQ(settings.GetFormationType(), 0);
    EXPECT_EQ(settings.GetFormationFile(), "");
    EXPECT_EQ(settings.GetGameTimer(), 0);
    EXPECT_EQ(settings.GetPlayerTimer(), 0);
    EXPECT_EQ(settings.GetTiles(), 9);
    EXPECT_FALSE(settings.IsResumed());
    EXPECT_EQ(settings.GetPlayer(), 1);
    EXPECT_EQ(settings.GetCameraType(), MIRROR);
    EXPECT_EQ(settings.difficulty, 3);
    EXPECT_EQ(settings.difficulty_2, 2);
    // Reset must leave the stored values alone as well as the members.
    EXPECT_EQ(Store().GetInt("CameraType"), MIRROR);
    EXPECT_EQ(Store().GetInt("AI_Difficulty"), 3);
    EXPECT_EQ(Store().GetInt("Explore_Difficulty_2"), 2);
}

}  // namespace
}  // namespace stackmate
