// End-to-end runs of `stackmate-cli mine`: the puzzles it writes play through `puzzle`, and the
// same seed mines the same puzzles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/cli_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::filesystem::path DATA = std::filesystem::path(STACKMATE_TEST_DATA_DIR) / "mining";

class CliMine : public ::testing::Test {
  protected:
    CliRun Cli(const std::string& args) {
        return RunCommand(std::string(STACKMATE_CLI) + " " + args, dir.Path());
    }
    static std::string Read(const std::filesystem::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
    test::TempDir dir;
};

// "puzzle FILE format F theme T length L solution TURNS..."
const std::regex PUZZLE_LINE(
    R"(puzzle (\S+)/([0-9a-f]{16})\.txt format ([012]) theme (\S+) length (\d) solution( \S+)+)");

TEST_F(CliMine, AMateInTwoFromAReplayPlaysToMateThroughPuzzle) {
    // A game of the revised rules that ends in a mate in two.
    std::filesystem::create_directory(dir / "replays");
    std::filesystem::copy_file(DATA / "mate-in-two.rpl", dir / "replays" / "game.rpl");
    const CliRun run =
        Cli("mine --replays " + (dir / "replays").string() + " --out " + (dir / "out").string());
    ASSERT_EQ(run.status, 0) << run.error;
    std::smatch m;
    ASSERT_GE(run.lines.size(), 2u);
    ASSERT_TRUE(std::regex_match(run.lines[0], m, PUZZLE_LINE)) << run.lines[0];
    EXPECT_EQ(m[3], "2");
    EXPECT_EQ(m[4].str().rfind("mate-in-2", 0), 0u);
    EXPECT_EQ(m[5], "2");
    EXPECT_EQ(run.lines.back().rfind("summary games 0 replays 1 positions ", 0), 0u);

    const std::string file = m[1].str() + "/" + m[2].str() + ".txt";
    const CliRun played = Cli("puzzle " + file);
    ASSERT_EQ(played.status, 0) << played.error;
    ASSERT_GE(played.lines.size(), 2u);
    for (size_t i = 0; i + 1 < played.lines.size(); ++i)
        EXPECT_NE(played.lines[i].find(" entries 3 legal yes end COMPLETE mate yes"),
                  std::string::npos)
            << played.lines[i];
    // The list the game reads names it with its format, themes, length and rating.
    EXPECT_EQ(Read(dir / "out" / "Mined_List.txt")
                  .rfind(m[2].str() + " format 2 theme " + m[4].str() + " length 2 rating ", 0),
              0u);
}

TEST_F(CliMine, TheSameSeedMinesTheSamePuzzles) {
    const std::string args = "mine --games 1 --seed 5 --nodes 3000 --out ";
    const CliRun first = Cli(args + (dir / "a").string());
    const CliRun second = Cli(args + (dir / "b").string());
    ASSERT_EQ(first.status, 0) << first.error;
    ASSERT_EQ(second.status, 0) << second.error;
    ASSERT_GE(first.Count("puzzle "), 1u);
    ASSERT_EQ(first.lines.size(), second.lines.size());
    for (size_t i = 0; i + 1 < first.lines.size(); ++i) {
        std::smatch a, b;
        ASSERT_TRUE(std::regex_match(first.lines[i], a, PUZZLE_LINE)) << first.lines[i];
        ASSERT_TRUE(std::regex_match(second.lines[i], b, PUZZLE_LINE)) << second.lines[i];
        EXPECT_EQ(a[2], b[2]);
        EXPECT_EQ(first.lines[i].substr(a.position(2)), second.lines[i].substr(b.position(2)));
        EXPECT_EQ(Read(dir / "a" / (a[2].str() + ".txt")), Read(dir / "b" / (b[2].str() + ".txt")));
    }
    EXPECT_EQ(Read(dir / "a" / "Mined_List.txt"), Read(dir / "b" / "Mined_List.txt"));
    // The summary differs only by the time it took.
    const auto counts = [](const std::string& summary) {
        return summary.substr(0, summary.find(" seconds "));
    };
    EXPECT_EQ(counts(first.lines.back()), counts(second.lines.back()));
}

TEST_F(CliMine, RefusesWhatItCannotMine) {
    std::filesystem::create_directory(dir / "bad");
    std::ofstream(dir / "bad" / "broken.rpl") << "not a replay\n";
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {"--threads 0 --games 1", "--threads"},
        {"--replays " + (dir / "nowhere").string(), "is not a folder"},
        {"--replays " + (dir / "bad").string(), "broken.rpl"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli("mine --out " + (dir / "out").string() + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.error.find(c.error), std::string::npos) << c.args << ": " << run.error;
    }
}

// Every shipped mined puzzle plays through the game as `puzzle` plays it: every case legal and
// solved, and every case of a mate ended by mate (about 10 ms a puzzle).
TEST_F(CliMine, EveryShippedPuzzlePlaysThroughTheGame) {
    const std::filesystem::path folder =
        std::filesystem::path(STACKMATE_DEFAULT_DATA_DIR) / "Puzzles" / "Mined";
    std::ifstream list(folder / "Mined_List.txt");
    int played = 0;
    for (std::string line; std::getline(list, line); ++played) {
        const std::string name = line.substr(0, line.find(' '));
        const bool mate = line.find(" theme mate-in-") != std::string::npos;
        const CliRun run = Cli("puzzle " + (folder / (name + ".txt")).string());
        EXPECT_EQ(run.status, 0) << name << ": " << run.error;
        ASSERT_GE(run.lines.size(), 2u) << name;
        for (size_t i = 0; i + 1 < run.lines.size(); ++i) {
            EXPECT_NE(run.lines[i].find(" legal yes "), std::string::npos) << name;
            if (mate) {
                EXPECT_NE(run.lines[i].find(" mate yes"), std::string::npos) << name;
            }
        }
    }
    EXPECT_GE(played, 500);
}

}  // namespace
}  // namespace stackmate
