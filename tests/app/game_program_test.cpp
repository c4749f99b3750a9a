// The game program's command line: off-screen screenshots of the game scene and bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

// Returns the exit status, or -1 when the program did not exit normally, so a crash can't pass for
// an expected 0 or 2. Standard error follows standard output into `output`, since the 2>&1 comes
// after the redirection.
int RunGame(const std::string& args, const std::filesystem::path& output = "/dev/null") {
    const std::string command =
        std::string(STACKMATE_GAME) + " " + args + " >" + output.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Reads the file byte for byte, whitespace included; a file that can't be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameProgram, ScreenshotsOfEveryModeAndRefusedArguments) {
    test::TempDir dir;
    for (const std::string mode :
         {"versus", "practice", "computer", "battle", "battle --autoplay", "demo"}) {
        // The name is the mode's first word, so "battle --autoplay" writes to battle.png as
        // "battle" does. For a single word, find gives npos and substr keeps it whole.
        const std::filesystem::path shot = dir / (mode.substr(0, mode.find(' ')) + ".png");
        EXPECT_EQ(RunGame("--mode " + mode + " --screenshot " + shot.string()), 0) << mode;
        // file_size throws for a missing file, which GoogleTest reports as a failure too.
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << mode;
    }
    // Shared by the refused runs below, so one check after the loop covers them.
    const std::string shot = (dir / "bad.png").string();
    // Master is the highest level.
    const std::filesystem::path master = dir / "master.png";
    EXPECT_EQ(RunGame("--mode computer --difficulty 4 --screenshot " + master.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(master));
    // Each run gets a good --screenshot path beside the bad argument, so that the path isn't the
    // cause of the refusal. The entry that tests the path itself brings its own.
    for (const std::string bad :
         {"--mode chess", "--autoplay", "--size 540", "--frames 0", "--difficulty 5",
          "--screenshot /nonexistent-folder/x.png", "--unknown"})
        EXPECT_EQ(RunGame(bad + (bad.find("--screenshot") == 0 ? "" : " --screenshot " + shot)), 2)
            << bad;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// The game with its own preference and data folders in `dir`, so that a run touches nothing of
// the user's.
test::ProgramRun RunGameIn(const test::TempDir& dir, const std::string& args,
                           const std::string& prefix = "", const std::string& output = "") {
    // The text is a shell command with `prefix` in front of the variable assignments. A prefix can
    // therefore add another assignment, or run shell commands first and end in "exec env", which
    // takes the assignments as its arguments.
    return test::RunProgram(prefix + " XDG_CONFIG_HOME=" + (dir / "config").string() +
                                " XDG_DATA_HOME=" + (dir / "data").string() + " " + STACKMATE_GAME +
                                " " + args,
                            dir.Path(), output);
}

TEST(GameProgram, AScreenshotThatCannotBeWrittenFailsAndLeavesTheOldFile) {
    test::TempDir dir;
    const std::filesystem::path shot = dir / "shot.png";
    std::ofstream(shot) << "old picture";
    // Files may not grow beyond 8 KiB (room for the preferences, not for the picture), as on a
    // disk that is full: the signal of an oversized write is ignored, so the write fails.
    const test::ProgramRun run =
        RunGameIn(dir, "--screenshot " + shot.string(), "trap '' XFSZ; ulimit -f 16; exec env");
    EXPECT_EQ(run.status, 1);
    // This text depends on the trap in the prefix: an ignored signal stays ignored across exec, so
    // the write returns an error instead of the signal ending the program.
    EXPECT_EQ(run.error, "stackmate: cannot write " + shot.string() + ": File too large\n");
    std::stringstream content;
    content << std::ifstream(shot).rdbuf();
    EXPECT_EQ(content.str(), "old picture");
    size_t files = 0;
    // Counts .tmp files left beside the picture; the walk does not enter the subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().extension() == ".tmp";
    EXPECT_EQ(files, 0u);
}

TEST(GameProgram, HelpThatCannotBeWrittenFails) {
    test::TempDir dir;
    // Writes to /dev/full fail with "No space left on device", which stands in for a full disk.
    const test::ProgramRun run = RunGameIn(dir, "--help", "", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "stackmate: cannot write standard output: No space left on device\n");
}

TEST(GameProgram, AnEmptyDataFolderSettingIsRefused) {
    test::TempDir dir;
    const std::string shot = (dir / "shot.png").string();
    // Sets the variable to an empty value, which is not the same as leaving it unset, and replaces
    // the value inherited from the test runner.
    const test::ProgramRun run = RunGameIn(dir, "--screenshot " + shot, "STACKMATE_DATA_DIR=");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error.find("STACKMATE_DATA_DIR is set but empty"), std::string::npos)
        << run.error;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// A broken fixed formation of the 8 by 8 board stops the game before its window opens, as a
// broken pattern table does, naming the file and the line.
TEST(GameProgram, ABrokenFixedFormationIsRefusedAtStart) {
    test::TempDir dir;
    const char* data = std::getenv("STACKMATE_DATA_DIR");  // set by the test runner
    ASSERT_NE(data, nullptr) << "run through ctest, which sets STACKMATE_DATA_DIR";
    const std::filesystem::path root = dir / "authored";
    // Works on a copy, so one file can be broken while the rest of the data stays valid and the
    // original is untouched.
    std::filesystem::copy(data, root, std::filesystem::copy_options::recursive);
    // The first line has four numbers and the second three, hence the ":2:" expected in the
    // message.
    std::ofstream(root / "Formations" / "Simplified.txt", std::ios::trunc) << "0 0 4 0\n7 7 7\n";
    const std::string shot = (dir / "shot.png").string();
    const test::ProgramRun run =
        RunGameIn(dir, "--screenshot " + shot, "STACKMATE_DATA_DIR='" + root.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error.find((root / "Formations" / "Simplified.txt").string() +
                             ":2: a formation line holds"),
              std::string::npos)
        << run.error;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(GameProgram, DiagnosticsGoToStandardError) {
    test::TempDir dir;
    // An ofstream does not create folders, and the path must match the XDG_CONFIG_HOME that
    // RunGameIn sets.
    std::filesystem::create_directories(dir / "config" / "stackmate");
    std::ofstream(dir / "config" / "stackmate" / "preferences") << "not a preference file\n";
    const test::ProgramRun run = RunGameIn(dir, "--screenshot " + (dir / "shot.png").string());
    // Damaged preferences bring a message but don't stop the run, so the status stays 0.
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.error.find("is damaged"), std::string::npos) << run.error;
}

TEST(GameProgram, ModesAreListedByNameInTheHelpAndTheError) {
    test::TempDir dir;
    for (const std::string args : {"--help", "--mode chess"}) {
        SCOPED_TRACE(args);
        // RunGame is used because it merges both streams: the help and the error can then be read
        // from one file.
        RunGame(args, dir / "out");
        const std::string text = ReadText(dir / "out");
        EXPECT_NE(text.find("battle"), std::string::npos) << text;
        EXPECT_EQ(text.find("->"), std::string::npos) << "internal numbers shown: " << text;
    }
    // The file is rewritten on each pass, so it now holds the output of "--mode chess", which must
    // name the refused mode.
    EXPECT_NE(ReadText(dir / "out").find("chess"), std::string::npos);
}

}  // namespace
}  // namespace stackmate
