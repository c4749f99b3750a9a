// The game program's command line: off-screen screenshots of the game scene and bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace stackmate {
namespace {

int RunGame(const std::string& args, const std::filesystem::path& output = "/dev/null") {
    const std::string command =
        std::string(STACKMATE_GAME) + " " + args + " >" + output.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameProgram, ScreenshotsOfEveryModeAndRefusedArguments) {
    test::TempDir dir;
    for (const std::string mode :
         {"versus", "practice", "computer", "battle", "battle --autoplay", "demo"}) {
        const std::filesystem::path shot = dir / (mode.substr(0, mode.find(' ')) + ".png");
        EXPECT_EQ(RunGame("--mode " + mode + " --screenshot " + shot.string()), 0) << mode;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << mode;
    }
    const std::string shot = (dir / "bad.png").string();
    // Master is the highest level.
    const std::filesystem::path master = dir / "master.png";
    EXPECT_EQ(RunGame("--mode computer --difficulty 4 --screenshot " + master.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(master));
    for (const std::string bad :
         {"--mode chess", "--autoplay", "--size 540", "--frames 0", "--difficulty 5",
          "--screenshot /nonexistent-folder/x.png", "--unknown"})
        EXPECT_EQ(RunGame(bad + (bad.find("--screenshot") == 0 ? "" : " --screenshot " + shot)), 2)
            << bad;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(GameProgram, ModesAreListedByNameInTheHelpAndTheError) {
    test::TempDir dir;
    for (const std::string args : {"--help", "--mode chess"}) {
        SCOPED_TRACE(args);
        RunGame(args, dir / "out");
        const std::string text = ReadText(dir / "out");
        EXPECT_NE(text.find("battle"), std::string::npos) << text;
        EXPECT_EQ(text.find("->"), std::string::npos) << "internal numbers shown: " << text;
    }
    EXPECT_NE(ReadText(dir / "out").find("chess"), std::string::npos);
}

}  // namespace
}  // namespace stackmate
