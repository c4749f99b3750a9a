#include "settings/preferences.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

using platform::PreferenceStore;

class PreferencesTest : public test::HeadlessTest {
  protected:
    PreferenceStore& Store() { return *engine.preferences; }
};

TEST_F(PreferencesTest, NewStoreIsLaidOutAtTheCurrentVersionAndWrittenToDisk) {
    Preferences::Init();

    const std::pair<const char*, int> ints[] = {
        {"PrefVer", 9},
        {"AI_Player", 1},
        {"ShowDanger", 1},
        {"ShowLastMove", 1},
        {"ShowMoves", 1},
        {"Undo", 1},
        {"Tips", 1},
        {"Tutor", 1},
        {"Coordinates", 1},
        {"TableMaterial", 0},
        {"PieceSkin", 1},
        {"MarkerSelect", 1},
        {"MarkerLastMove", 2},
        {"MarkerMove", 0},
        {"MarkerAttacked", 3},
        {"ActivePlayer", 1},
        {"AnimateMove", 1},
        {"AutoLogin", 0},
        {"AdShowTimer", 2},
        {"Agreement", 0},
        {"GDPR", 0},
        {"SwipeTutor", 0},
        {"Tutorial", 0},
        {"AI_Formation", 1},
        {"Online_gamemode", 0},
        {"RememberSpawn", 1},
        {"Language", 0},
        {"enableSFX", 1},
        {"AI_gamemode", 0},
        {"Player_gamemode", 0},
        {"Tutorial_Practice", 0},
        {"Tutorial_Replay", 0},
        {"Explore_Difficulty_1", 1},
        {"Explore_Difficulty_2", 0},
        {"AutoSave", 1},
    };
    for (auto [key, value] : ints) {
        EXPECT_TRUE(Store().HasKey(key)) << key;
        EXPECT_EQ(Store().GetInt(key), value) << key;
    }
    for (const char* key : {"LastFormation", "namePlayer1", "sfxVolume", "BoardScale"})
        EXPECT_TRUE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetString("LastFormation"), "");
    EXPECT_EQ(Store().GetString("namePlayer1"), "Player1");
    EXPECT_FLOAT_EQ(Store().GetFloat("sfxVolume"), -20.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat("BoardScale"), 0.0f);

    // Flushed: a store reading the same file sees the layout.
    PreferenceStore reread(PreferenceFile());
    EXPECT_EQ(reread.GetInt("PrefVer"), 9);
    EXPECT_EQ(reread.GetString("namePlayer1"), "Player1");
}

TEST_F(PreferencesTest, StoreAtCurrentVersionIsLeftAsItIs) {
    Store().SetInt("PrefVer", 9);
    Store().SetInt("Undo", 0);
    Preferences::Init();
    EXPECT_EQ(Store().GetInt("Undo"), 0);
    EXPECT_FALSE(Store().HasKey("ShowDanger"));
    EXPECT_FALSE(Store().HasKey("AutoSave"));
}

TEST_F(PreferencesTest, VersionThreeStoreOffersTheTutorialOnlyWhenItHadAnAnswerStored) {
    struct Case {
        bool hasTutorial;
        int expected;
    };
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        Store().DeleteAll();
        Store().SetInt("PrefVer", 3);
        Store().SetInt("Undo", 0);
        if (c.hasTutorial) Store().SetInt("Tutorial", 1);
        Preferences::Init();
        EXPECT_EQ(Store().GetInt("Tutorial"), c.expected) << "had Tutorial: " << c.hasTutorial;
        EXPECT_EQ(Store().GetInt("PrefVer"), 9);
        EXPECT_EQ(Store().GetString("namePlayer1"), "Player1");
        EXPECT_EQ(Store().GetInt("AutoSave"), 1);
        // Steps before version 3 do not run again.
        EXPECT_FALSE(Store().HasKey("RememberSpawn"));
        EXPECT_EQ(Store().GetInt("Undo"), 0);
    }
}

// Master's threads: half the cores (at least 1) until a number in range is stored.
TEST_F(PreferencesTest, MastersThreadsAreTheStoredNumberInRangeOrHalfTheCores) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_EQ(Preferences::DefaultMasterThreads(), std::max(1, cores / 2));
    EXPECT_GE(Preferences::MaxMasterThreads(), 2);
    EXPECT_EQ(Preferences::MasterThreads(), Preferences::DefaultMasterThreads());
    const int max = Preferences::MaxMasterThreads();
    for (const auto& [stored, expected] : {std::pair{1, 1},
                                           {max, max},
                                           {0, Preferences::DefaultMasterThreads()},
                                           {-3, Preferences::DefaultMasterThreads()},
                                           {max + 1, Preferences::DefaultMasterThreads()}}) {
        Store().SetInt(Preferences::KEY_MASTER_THREADS, stored);
        EXPECT_EQ(Preferences::MasterThreads(), expected) << stored;
    }
}

TEST_F(PreferencesTest, PuzzleProgressIsOneBitPerPuzzleUnderItsGroupKey) {
    EXPECT_EQ(Preferences::PuzzleProgressKey(40), "Puzzle_1");
    EXPECT_EQ(Preferences::PuzzleProgressBit(40), 8);

    Preferences::MarkPuzzleSolved(40);
    Preferences::MarkPuzzleSolved(63);  // the sign bit of the same group
    EXPECT_EQ(static_cast<unsigned>(Store().GetInt("Puzzle_1")), (1U << 8) | (1U << 31));
    EXPECT_TRUE(Preferences::IsPuzzleSolved(40));
    EXPECT_TRUE(Preferences::IsPuzzleSolved(63));
    EXPECT_FALSE(Preferences::IsPuzzleSolved(41));
    EXPECT_FALSE(Preferences::IsPuzzleSolved(8));  // same bit, other group
    EXPECT_FALSE(Store().HasKey("Puzzle_0"));
}

}  // namespace
}  // namespace stackmate
