// The game program's command line: off-screen screenshots of the game scene and bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace stackmate {
namespace {

int RunGame(const std::string& args) {
    const std::string command = std::string(STACKMATE_GAME) + " " + args + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(GameProgram, ScreenshotsOfEveryModeAndRefusedArguments) {
    test::TempDir dir;
    for (const std::string mode : {"versus", "practice", "computer", "battle", "demo"}) {
        const std::filesystem::path shot = dir / (mode + ".png");
        EXPECT_EQ(RunGame("--mode " + mode + " --screenshot " + shot.string()), 0) << mode;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << mode;
    }
    const std::string shot = (dir / "bad.png").string();
    // Master is the highest level.
    const std::filesystem::path master = dir / "master.png";
    EXPECT_EQ(RunGame("--mode computer --difficulty 4 --screenshot " + master.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(master));
    for (const std::string bad : {"--mode chess", "--size 540", "--frames 0", "--difficulty 5",
                                  "--screenshot /nonexistent-folder/x.png", "--unknown"})
        EXPECT_EQ(RunGame(bad + (bad.find("--screenshot") == 0 ? "" : " --screenshot " + shot)), 2)
            << bad;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace stackmate
