/*
 * Each test here prepares the headless engine's preference store, runs Preferences::Init or one of
 * the other static helpers, and reads the store back key by key. The starting states are an empty
 * store, one at version 9, one at version 3, and a file on disk with damaged bytes. Preferences
 * holds no object of its own in these tests: all state passes through engine.preferences. What a
 * test stores before Init is therefore what Init has to respect or upgrade.
 */
#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/headless_test.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

using platform::PreferenceStore;

class PreferencesTest : public test::HeadlessTest {
  protected:
    // Looked up on each call, not kept as a reference, because the damaged file test puts a new
    // store into engine.preferences and the old one is destroyed.
    PreferenceStore& Store() { return *engine.preferences; }
};

TEST_F(PreferencesTest, NewStoreIsLaidOutAtTheCurrentVersionAndWrittenToDisk) {
    Preferences::Init();

    // The first value of each int key in a new store. A changed default or a new version number
    // has to be changed here too.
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
    // HasKey is checked as well as the value, so that a key expected to be 0 must really have been
    // written.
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

// Undo is stored as 0 because a new store gets 1, so a layout run by mistake would show. The two
// absent keys show that Init does not fill gaps in a store that is already at version 9.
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
    // Both cases use the same store, so it is emptied first. Otherwise the keys written by the
    // first round, Tutorial among them, would still be there in the second.
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        Store().DeleteAll();
        Store().SetInt("PrefVer", 3);
        Store().SetInt("Undo", 0);
        if (c.hasTutorial) Store().SetInt("Tutorial", 1);
        Preferences::Init();
        // With no Tutorial key the upgrade ends at 1; with a stored 1 it ends at 0. The expected
        // number is thus the reverse of what was stored, not a copy of it.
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
    // hardware_concurrency may return 0 when the count is unknown. Then 0 / 2 is 0 and the lower
    // bound lifts it to 1; 1 core also gives 1, and 8 cores give 4.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_EQ(Preferences::DefaultMasterThreads(), std::max(1, cores / 2));
    EXPECT_GE(Preferences::MaxMasterThreads(), 2);
    // This has to come before the loop below, while the key is not yet stored.
    EXPECT_EQ(Preferences::MasterThreads(), Preferences::DefaultMasterThreads());
    const int max = Preferences::MaxMasterThreads();
    // Both ends of the range, 1 and max, are accepted as stored. The values just outside, 0 and
    // max + 1, and a negative one fall back to the default; they are not clamped to the nearest
    // end.
    for (const auto& [stored, expected] : {std::pair{1, 1},
                                           {max, max},
                                           {0, Preferences::DefaultMasterThreads()},
                                           {-3, Preferences::DefaultMasterThreads()},
                                           {max + 1, Preferences::DefaultMasterThreads()}}) {
        Store().SetInt(Preferences::KEY_MASTER_THREADS, stored);
        EXPECT_EQ(Preferences::MasterThreads(), expected) << stored;
    }
}

// A player's file at the current version, one of its lines damaged or the file cut short: every
// entry that reads well keeps its value, the lost keys take their first values, the damaged
// file is kept aside as it was, and the file written back reads whole.
TEST_F(PreferencesTest, ADamagedFileKeepsEveryEntryThatReadsWell) {
    // Read in binary, since the cases below cut and compare the text byte by byte.
    std::ifstream in(std::string(STACKMATE_TEST_DATA_DIR) + "/preferences/good", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(good.find("s namePlayer1 Alice\n"), std::string::npos);
    // The line must occur in the good file: for a missing one find gives npos and replace throws
    // std::out_of_range.
    const auto replaced = [&](const std::string& line, const std::string& with) {
        std::string text = good;
        text.replace(text.find(line), line.size(), with);
        return text;
    };
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::pair<std::string, int>> changed;  // keys that take their first value
        std::string name = "Alice";
    };
    // The last case drops the first 24 and the last 7 bytes and expects no entry to change, so
    // those bytes hold no entry of their own.
    const Case cases[] = {
        {"PrefVer damaged", replaced("i PrefVer 9\n", "i PrefVer 9x\n"), {{"PrefVer", 9}}},
        // The keys after the cut are lost; only the name differs from their first values.
        {"cut before PrefVer",
         good.substr(0, good.find("i PrefVer")),
         {{"PrefVer", 9}, {"RememberSpawn", 1}, {"ShowDanger", 1}, {"Tips", 1}, {"Undo", 1}},
         "Player1"},
        {"Language damaged", replaced("i Language 3\n", "i Language \x01\n"), {{"Language", 0}}},
        {"header and end lost", good.substr(24, good.size() - 24 - 7), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        const std::filesystem::path file = dir / "preferences";
        std::ofstream(file, std::ios::binary) << c.content;
        // The expected store is built from the undamaged text, with just the lost keys set to
        // their first values. Comparing the whole text then also catches an entry that was lost or
        // added unnoticed.
        PreferenceStore expected;
        ASSERT_TRUE(expected.LoadText(good));
        for (const auto& [key, value] : c.changed)
            expected.SetInt(key, value);
        expected.SetString("namePlayer1", c.name);
        {
            platform::LogCapture log;
            engine.preferences = std::make_unique<PreferenceStore>(file);
        }
        // Asked before Init, so it is the load in the constructor that must have noticed the
        // damage.
        ASSERT_TRUE(Store().LoadedDamaged());
        EXPECT_TRUE(Store().DamageNoticePending());
        Preferences::Init();
        EXPECT_EQ(Store().ToText(), expected.ToText());
        const std::filesystem::path aside = dir / "preferences.damaged";
        EXPECT_EQ(Store().DamagedFile(), aside);
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.content);
        platform::LogCapture quiet;
        const PreferenceStore reread(file);
        EXPECT_FALSE(reread.LoadedDamaged());
        EXPECT_EQ(reread.ToText(), expected.ToText());
    }
}

// The group is the number divided by 32 and the bit is the remainder: 40 = 1 * 32 + 8 gives
// Puzzle_1 and bit 8, 63 = 32 + 31 gives bit 31. With bit 31 set the stored int is negative, hence
// the comparison as unsigned.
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
