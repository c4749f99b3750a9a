// The mined puzzles the game ships (data/Puzzles/Mined): a list the trainer reads, and every
// listed puzzle a file that reads as a puzzle named by the hash of its position.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "game/mined_puzzle_list.h"
#include "game/puzzle_file.h"
#include "mining/mined_puzzle.h"
#include "mining/themes.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"

namespace stackmate::mining {
namespace {

// Compares the list with the folder in both directions. The list is parsed first, then each
// entry's file is opened and checked against what the list claims: name, format, themes and
// length. The loop also gathers names, themes and a tally per format, which the checks after it
// need to test variety and find stray files.
const std::filesystem::path FOLDER = platform::TextResources::DefaultRoot() / "Puzzles" / "Mined";

// A mate theme is the prefix plus exactly one digit from 1 to 5: "mate-in-3" passes, while
// "mate-in-6" fails on the digit and "mate-in-12" on the size.
bool KnownTheme(const std::string& theme) {
    for (const std::string_view t :
         {THEME_TACTIC, THEME_DROP_MATE, THEME_TOWER_CAPTURE, THEME_STACKING, THEME_DISCOVERED,
          THEME_QUIET, THEME_SACRIFICE})
        if (theme == t) return true;
    return theme.starts_with(THEME_MATE_IN) && theme.size() == THEME_MATE_IN.size() + 1 &&
           theme.back() >= '1' && theme.back() <= '5';
}

TEST(ShippedMinedPuzzles, EveryListedPuzzleIsAFileNamedByItsPosition) {
    std::string text, error;
    std::vector<MinedPuzzleEntry> list;
    ASSERT_TRUE(ReadAuthoredFile(FOLDER / "Mined_List.txt", text, error)) << error;
    ASSERT_TRUE(ParseMinedPuzzleList(text, "Mined_List.txt", list, error)) << error;
    // Without a minimum, an empty list would pass the loop without checking a single puzzle.
    ASSERT_GE(list.size(), 500u);

    std::array<int, 3> byFormat{};
    std::set<std::string> themes, listed;
    for (const MinedPuzzleEntry& e : list) {
        listed.insert(e.name + ".txt");
        ++byFormat[e.format];
        for (const std::string& t : e.themes) {
            EXPECT_TRUE(KnownTheme(t)) << e.name << ": " << t;
            themes.insert(t);
        }
        std::string puzzleText;
        PuzzleFile puzzle;
        ASSERT_TRUE(ReadAuthoredFile(FOLDER / (e.name + ".txt"), puzzleText, error)) << error;
        ASSERT_TRUE(ParsePuzzleFile(puzzleText, e.name, puzzle, error)) << error;
        // The hash covers the parsed position written out again, so the file's cases and tips have
        // no part in the name.
        EXPECT_EQ(ContentHash(FormatPositionFile(puzzle.position)), e.name);
        EXPECT_EQ(puzzle.position.format, e.format) << e.name;
        EXPECT_EQ(puzzle.position.side, 0) << e.name;
        EXPECT_FALSE(puzzle.IsFreeGame()) << e.name;
        ASSERT_FALSE(puzzle.cases.empty()) << e.name;
        // Turns alternate and the solver has the first and last: length 1 gives 1 turn, length 2
        // gives 3.
        EXPECT_EQ(puzzle.cases.front().size(), static_cast<size_t>(2 * e.length - 1)) << e.name;
        // The first theme must be a mate length or the plain tactic; a puzzle led by "drop-mate"
        // gives false against true and fails.
        EXPECT_EQ(e.themes.front().starts_with(THEME_MATE_IN), e.themes.front() != THEME_TACTIC);
    }
    // Every format, and the themes the miner tags.
    for (int format = 0; format < 3; ++format)
        EXPECT_GE(byFormat[format], 50) << "format " << format;
    for (const std::string_view t :
         {"mate-in-1", "mate-in-2", "mate-in-3", "drop-mate", "tower-capture", "stacking",
          "discovered-attack", "quiet-move", "sacrifice", "winning-tactic"})
        EXPECT_TRUE(themes.contains(std::string(t))) << t;
    // No file that the list does not name.
    for (const auto& entry : std::filesystem::directory_iterator(FOLDER)) {
        const std::string file = entry.path().filename().string();
        if (file != "Mined_List.txt") {
            EXPECT_TRUE(listed.contains(file)) << file;
        }
    }
}

}  // namespace
}  // namespace stackmate::mining
