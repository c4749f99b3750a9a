// The authored scripts' tips name the messages written for them: the numbers move when messages
// are added before them, and a tip left behind would show another text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/puzzle_file.h"
#include "settings/language.h"

namespace stackmate {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ScriptTips, EveryPuzzleAndTheTutorialReadAndTipTheirOwnMessages) {
    const std::filesystem::path data(STACKMATE_DEFAULT_DATA_DIR);
    auto scriptTip = [](int m) {
        return m >= Language::SCRIPT_TIPS_FIRST && m <= Language::SCRIPT_TIPS_LAST;
    };
    // The tutorial also shows the guided game's messages, from the welcome to the farewell.
    auto tutorialTip = [&](int m) {
        return scriptTip(m) || (m > Language::TUTORIAL && m < Language::TUTORIAL_PRACTICE);
    };
    int puzzles = 0;
    for (int n = 0;
         std::filesystem::exists(data / "Puzzles" / ("Puzzle_" + std::to_string(n) + ".txt"));
         ++n, ++puzzles) {
        const std::string name = "Puzzle_" + std::to_string(n);
        PuzzleFile file;
        std::string error;
        ASSERT_TRUE(
            ParsePuzzleFile(ReadText(data / "Puzzles" / (name + ".txt")), name, file, error))
            << error;
        EXPECT_FALSE(file.tips.empty()) << name;
        for (const PuzzleTip& tip : file.tips)
            EXPECT_TRUE(scriptTip(tip.text)) << name << " tips message " << tip.text;
    }
    EXPECT_GE(puzzles, 24);
    PuzzleFile tutorial;
    std::string error;
    ASSERT_TRUE(
        ParsePuzzleFile(ReadText(data / "Tutorial" / "Tutorial.txt"), "Tutorial", tutorial, error))
        << error;
    for (const PuzzleTip& tip : tutorial.tips)
        EXPECT_TRUE(tutorialTip(tip.text)) << "the tutorial tips message " << tip.text;
}

}  // namespace
}  // namespace stackmate
