// End-to-end runs of `stackmate-cli battle`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

using BattleRun = test::ProgramRun;

// Runs the built command-line program as a separate process and judges it by exit status, standard
// output and standard error. A test composes an argument string, passes it through Battle and
// reads the returned lines, often after WithoutTimes has cut the parts that differ between runs.
// Status 0 stands for a completed run, 1 for a failure while running and 2 for refused input.
// Input files are written into the fixture's temporary folder and must be closed before the
// program that reads them starts.
class CliBattle : public ::testing::Test {
  protected:
    // The arguments are pasted into one command string, so quoting is up to the caller. The
    // optional output names where standard output goes, as the /dev/full test uses it.
    BattleRun Battle(const std::string& args, const std::string& output = "") {
        return test::RunProgram(std::string(STACKMATE_CLI) + " battle " + args, dir.Path(), output);
    }

    // Each test has its own fixture object and so its own folder, which lets several tests write
    // an openings.txt without meeting.
    test::TempDir dir;
};

// The game lines without the thinking times, which are wall-clock measurements.
std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // A line without the marker, such as a turn or the summary, is kept whole: find returns npos
    // and substr then takes everything. On a game line all that follows the marker goes too.
    for (const std::string& line : lines)
        out.push_back(line.substr(0, line.find(" think_ms_avg")));
    return out;
}

TEST_F(CliBattle, PrintsOneLinePerGameAndASummaryThatAddsUp) {
    const BattleRun run = Battle("--white ai3 --black random --games 3 --seed 11 --max-plies 300");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.lines.size(), 4u);
    // The whole line must match, so an added field or another reason fails the test. The groups
    // are game number, winner, reason and plies; the times only need two decimals.
    const std::regex game(
        R"(game (\d+) winner (white|black|draw) reason (MATE|REPETITION|OUT_OF_TIME|MAXPLIES) )"
        R"(plies (\d+) think_ms_avg \d+\.\d\d think_ms_max \d+\.\d\d)");
    int counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.lines[i], m, game)) << run.lines[i];
        EXPECT_EQ(m[1], std::to_string(i + 1));
        EXPECT_LE(std::stoi(m[4]), 300);
        // A game cut off by the limit has no winner and must have used exactly the 300 plies
        // allowed.
        if (m[3] == "MAXPLIES") {
            EXPECT_EQ(m[2], "draw");
            EXPECT_EQ(m[4], "300");
        }
        // The slots are white, black and draw, in the order the summary prints them, so the last
        // check can rebuild that line from the tallies.
        ++counts[m[2] == "white" ? 0 : m[2] == "black" ? 1 : 2];
    }
    EXPECT_EQ(run.lines[3], "summary games 3 white " + std::to_string(counts[0]) + " black " +
                                std::to_string(counts[1]) + " draws " + std::to_string(counts[2]));
}

TEST_F(CliBattle, SameSeedSameGamesAndGameNIsPlayedWithSeedPlusNMinusOne) {
    // Every turn listed, so that whole games are compared.
    const std::string args = "--white 3 --black 2 --games 2 --max-plies 120 --turns --seed ";
    const BattleRun first = Battle(args + "5");
    const BattleRun again = Battle(args + "5");
    ASSERT_EQ(first.status, 0) << first.error;
    EXPECT_EQ(WithoutTimes(first.lines), WithoutTimes(again.lines));

    // Under each game line its turns, as many as its plies.
    std::vector<size_t> games;
    // Holds the line indexes of the game lines; the lines between two of them are the turns of the
    // earlier game.
    for (size_t i = 0; i < first.lines.size(); ++i)
        if (first.lines[i].rfind("game ", 0) == 0) games.push_back(i);
    ASSERT_EQ(games.size(), 2u);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.lines[0], m, std::regex(R"(plies (\d+))")));
    // The first game line has index 0, so a game of 120 plies puts the second at index 121, and
    // 121 - 1 is the number of turns between.
    EXPECT_EQ(games[1] - 1, static_cast<size_t>(std::stoi(m[1])));
    // Each turn in plain text: the piece as KIND:OWNER, no markup.
    const std::regex turn(
        R"(  [A-Z_]+:[01] (\*[A-I]\d/[1-3]|[A-I]\d/[1-3]-[A-I]\d/[1-3]( x[A-Z_]+:[01])?))");
    for (size_t i = 1; i < games[1]; ++i)
        EXPECT_TRUE(std::regex_match(first.lines[i], turn)) << first.lines[i];

    // Game 2 of the run seeded with 5 should be game 1 of a run seeded with 6, so this plays that
    // game alone.
    const BattleRun second =
        Battle("--white 3 --black 2 --games 1 --max-plies 120 --turns --seed 6");
    ASSERT_EQ(second.status, 0) << second.error;
    const std::vector<std::string> secondGame = WithoutTimes(second.lines);
    const std::vector<std::string> firstRun = WithoutTimes(first.lines);
    ASSERT_EQ(secondGame.size(), firstRun.size() - games[1]);  // its lines, then the summary
    // Skips the seven characters of "game 1 " and "game 2 ", since the number is the one part of
    // the line that must differ.
    EXPECT_EQ(secondGame[0].substr(7), firstRun[games[1]].substr(7));
    // Compares the turns only. The last line is left out because one summary counts a single game
    // and the other two.
    EXPECT_TRUE(
        std::equal(secondGame.begin() + 1, secondGame.end() - 1, firstRun.begin() + games[1] + 1));
}

TEST_F(CliBattle, HandPlacementPlaysFromAnEmptyBoard) {
    const BattleRun run = Battle("--white 1 --black ai3 --placement hand --max-plies 70");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.lines.size(), 2u);
    // 52 placements come first; the game goes on into free moves and ends or is cut off there.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.lines[0], m, std::regex(R"(reason (\w+) plies (\d+))")));
    EXPECT_NE(m[1], "STALLED");
    // More than 52 plies proves that play went past the placements, so a game that stops while
    // placing fails here.
    EXPECT_GT(std::stoi(m[2]), 52);
    EXPECT_LE(std::stoi(m[2]), 70);
}

TEST_F(CliBattle, RoutineTimingIsLoggedOnlyWhenVerboseAndNeverAsAnError) {
    const std::string args = "--white 2 --black 1 --max-plies 20";
    const BattleRun quiet = Battle(args);
    ASSERT_EQ(quiet.status, 0) << quiet.error;
    // Nothing at all may reach standard error in a normal run, not even a harmless notice.
    EXPECT_EQ(quiet.error, "");
    const BattleRun verbose = Battle(args + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.error;
    EXPECT_NE(verbose.error.find("AI level "), std::string::npos) << verbose.error;
    EXPECT_EQ(verbose.error.find("error"), std::string::npos) << verbose.error;
    // No seed is given, so this also relies on the default seed giving the same games in both
    // runs.
    EXPECT_EQ(WithoutTimes(verbose.lines), WithoutTimes(quiet.lines)) << "stdout unchanged";
}

TEST_F(CliBattle, BadArgumentsAreRefusedWithStatusTwoAndNamed) {
    // The number 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold; the
    // largest value that fits has its own test below. The other seeds are refused for their form:
    // a sign, a fraction, a hexadecimal prefix or no value at all.
    const struct {
        const char* args;
        const char* named;  // what the message must mention
    } cases[] = {
        {"--white 0", "--white"},
        {"--black queen", "queen"},
        {"--white 3x", "3x"},
        {"--games 0", "--games"},
        {"--games many", "--games"},
        {"--format 3", "--format"},
        {"--max-plies -1", "--max-plies"},
        {"--placement random", "--placement"},
        {"--seed", "--seed"},
        {"--seed -1", "'-1' is not a seed"},
        {"--seed 18446744073709551616", "'18446744073709551616' is not a seed"},
        {"--seed 99999999999999999999999", "is not a seed"},
        {"--seed 1.5", "'1.5' is not a seed"},
        {"--seed +3", "'+3' is not a seed"},
        {"--seed 0x10", "'0x10' is not a seed"},
        {"--colour white", "--colour"},
        // The 8x8 variant always starts from its fixed formation.
        {"--format 1 --placement hand", "--format 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const BattleRun run = Battle(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.error.find(c.named), std::string::npos) << run.error;
        // Some output is allowed with a refusal, but no game may have been played first.
        EXPECT_TRUE(run.lines.empty() || run.lines[0].rfind("game ", 0) != 0);
    }
}

// A replay that cannot be written (a full disk, here a file-size limit; a folder that cannot be
// made) is a failure of the run named with the system's reason, after the game's line; a path
// that is not a folder is a refused argument.
TEST_F(CliBattle, AReplayThatCannotBeWrittenNamesTheCauseAfterTheGamesLine) {
    // The unnamed stream closes at the end of the statement, so the file exists in full before any
    // run. It serves as a plain file where a folder is expected.
    std::ofstream(dir / "a-file") << "x";
    struct Case {
        std::string prefix;  // shell settings before the command
        std::string folder;
        int status;
        std::string cause;
        bool gameLine;
    };
    // Going over a file-size limit normally kills the process with SIGXFSZ. With that signal
    // ignored the write fails with "File too large" instead, which the program can report. The
    // second case asks for a folder beneath a plain file, the third names the plain file itself.
    const Case cases[] = {
        {"trap '' XFSZ; ulimit -f 1; ", (dir / "replays").string(), 1,
         "could not be written: cannot write " + (dir / "replays" / "game-1.rpl").string() +
             ": File too large",
         true},
        {"", (dir / "a-file" / "sub").string(), 1,
         "cannot make the folder " + (dir / "a-file" / "sub").string() + ": Not a directory",
         false},
        {"", (dir / "a-file").string(), 2, "is not a folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The limit and the ignored signal are set in a shell and survive exec, which puts the
        // program in the shell's place, so the status seen is the program's own.
        const BattleRun run = test::RunProgram(
            "bash -c \"" + c.prefix + "exec " + STACKMATE_CLI +
                " battle --white random --black random --max-plies 60 --save-replays " + c.folder +
                "\"",
            dir.Path());
        EXPECT_EQ(run.status, c.status) << run.error;
        EXPECT_NE(run.error.find(c.cause), std::string::npos) << run.error;
        // Only the failed write happens after a game has ended. The two folder errors stop the run
        // before play, and none of the three reaches a summary.
        EXPECT_EQ(run.Count("game 1 winner "), c.gameLine ? 1u : 0u);
        EXPECT_EQ(run.Count("summary "), 0u);
    }
}

TEST_F(CliBattle, TheLargestSeedIsPlayed) {
    // The seed is 2^64 - 1, the top of the unsigned 64-bit range; one ply keeps the run short.
    const BattleRun run =
        Battle("--white random --black random --max-plies 1 --seed 18446744073709551615");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.Count("game 1 "), 1u);
}

TEST_F(CliBattle, BrokenOrMissingDataIsARefusedInput) {
    // A copy of the game's data with one file changed.
    const char* data = std::getenv("STACKMATE_DATA_DIR");  // set by the test runner
    // Must come before the path is built, because constructing a path from a null pointer is
    // undefined.
    ASSERT_NE(data, nullptr) << "run through ctest, which sets STACKMATE_DATA_DIR";
    const std::filesystem::path source = data;
    // Copies the whole data folder under a new name and replaces one file, so that only this file
    // can cause the refusal. Each case needs a name of its own: the copy has no overwrite option
    // and would throw on files already there.
    auto dataWith = [&](const std::string& name, const std::string& file,
                        const std::string& content) {
        const std::filesystem::path root = dir / name;
        std::filesystem::copy(source, root, std::filesystem::copy_options::recursive);
        std::ofstream(root / file, std::ios::trunc) << content;
        return root.string();
    };
    // The broken copies are made while this table is filled, before the first run. An empty
    // dataDir is a case in itself, a variable that is set but holds nothing.
    const struct {
        std::string dataDir, args, message;
    } cases[] = {
        {(dir / "missing").string(), "",
         "the data folder " + (dir / "missing").string() +
             " does not exist (from STACKMATE_DATA_DIR)"},
        {"", "", "STACKMATE_DATA_DIR is set but empty"},
        {dataWith("patterns", "patterns/standard.txt", "KING 0 0 1,0\n"), "",
         "patterns/standard.txt:1: malformed step '1,0'"},
        {dataWith("set", "pieces/set.txt", "KING 2\n"), "", "pieces/set.txt:1: the set must hold"},
        // The 8 by 8 board's fixed formation is checked at the start whatever the format,
        // its file and line named.
        {dataWith("formation", "Formations/Simplified.txt", "1 1 0 0\n1 1 1 0\n"), "--format 1",
         "Formations/Simplified.txt: the formation must hold one king"},
        {dataWith("formation-line", "Formations/Simplified.txt", "0 0 4 0\n1 x 1 0\n"), "",
         "Formations/Simplified.txt:2: not an integer: 'x'"},
        {dataWith("formation-tower", "Formations/Simplified.txt", "0 0 4 0\n1 1 1 1\n"), "",
         "Formations/Simplified.txt:2: side 0: the piece has no tower to stand on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The assignment before the command replaces the test runner's value for this one process,
        // and the quotes keep an empty value as an empty setting.
        const BattleRun run =
            test::RunProgram("STACKMATE_DATA_DIR='" + c.dataDir + "' " + STACKMATE_CLI +
                                 " battle --max-plies 2 " + c.args,
                             dir.Path());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
        // The data must be refused before anything is printed, even where the broken file belongs
        // to a format that is not being played.
        EXPECT_TRUE(run.lines.empty());
    }
}

// Two openings of the committed set's kind: formations by seed and turns from them.
const char* const OPENINGS =
    "# two openings\n"
    "0 2 | 1 2 2 3 1 | 1 7 2 6 1 | 1 2 0 3 1 | 1 7 5 6 4\n"
    "\n"
    "2 3 | 1 2 6 3 6 | 1 6 5 5 4 | 1 1 3 3 3 | 1 6 4 5 4 | 1 1 5 1 7\n";

// A game starts from its opening (the seed picks it), and a side played by another program's
// engine plays exactly as the built-in Master with the same node budget.
TEST_F(CliBattle, GamesStartFromTheirOpeningAndAnEngineSidePlaysAsTheBuiltInMaster) {
    std::ofstream(dir / "openings.txt") << OPENINGS;
    // A budget in nodes does not depend on the machine's speed, which a line-by-line comparison of
    // two runs needs.
    const std::string common = "--openings " + (dir / "openings.txt").string() +
                               " --seed 1 --games 2 --max-plies 30 --turns --white master:n2000 "
                               "--black master:n2000";
    const BattleRun inside = Battle(common);
    const std::string cli = STACKMATE_CLI;
    // The same program serves as the engine for both sides, so any difference from the first run
    // comes from playing through an engine.
    const BattleRun engines = Battle(common + " --white-engine " + cli + " --black-engine " + cli);
    ASSERT_EQ(inside.status, 0) << inside.error;
    ASSERT_EQ(engines.status, 0) << engines.error;
    EXPECT_EQ(WithoutTimes(inside.lines), WithoutTimes(engines.lines));
    // Seed 1 is the second opening, seed 2 the first again (the set is taken round).
    ASSERT_GE(inside.lines.size(), 32u);
    EXPECT_NE(inside.lines[0].find(" opening 2"), std::string::npos) << inside.lines[0];
    EXPECT_EQ(inside.lines[0].rfind("game 1 winner draw reason MAXPLIES plies 30 ", 0), 0u);
    EXPECT_NE(inside.lines[31].find(" opening 1"), std::string::npos) << inside.lines[31];
    // The second opening's first turn, from 2,6 to 3,6 (file G, ranks 3 to 4).
    EXPECT_EQ(inside.lines[1].find("G3/"), inside.lines[1].find(":0 ") + 3) << inside.lines[1];
    EXPECT_NE(inside.lines[1].find("-G4/"), std::string::npos) << inside.lines[1];
}

TEST_F(CliBattle, RefusesBrokenOpeningsAndEnginesItCannotUse) {
    std::ofstream(dir / "openings.txt") << OPENINGS;
    std::ofstream(dir / "broken.txt") << "0 2 | 1 2 2 3 1\n0 x | 1 2 2 3 1\n";
    // The second turn repeats the first move right after it. The line reads well and fails only
    // when it is played out; seed 0 selects opening 1.
    std::ofstream(dir / "badturn.txt") << "0 2 | 1 2 2 3 1 | 1 2 2 3 1\n";
    std::ofstream(dir / "empty.txt") << "# nothing\n";
    const std::string good = "--openings " + (dir / "openings.txt").string();
    struct Case {
        std::string args, message;
    };
    const std::vector<Case> cases = {
        {"--openings " + (dir / "broken.txt").string(), "broken.txt:2: expected 'FORMAT SEED'"},
        {"--openings " + (dir / "badturn.txt").string() + " --seed 0",
         "opening 1: turn 2 (1 2 2 3 1) is not legal there"},
        {"--openings " + (dir / "empty.txt").string(), "no opening in the file"},
        {good + " --format 1", "excludes"},
        {"--white master --white-engine x --placement hand", "cannot be played by an engine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const BattleRun run = Battle(c.args + " --max-plies 6");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
    }
    // An engine that cannot be started stops its game, which is reported as stalled.
    const BattleRun missing = Battle(good + " --white master:n1000 --white-engine " +
                                     (dir / "no-such-cli").string() + " --max-plies 10");
    // Unlike a refused argument, an engine that will not start leaves the status at 0: the trouble
    // goes to standard error and the game line carries the reason.
    EXPECT_EQ(missing.status, 0) << missing.error;
    EXPECT_NE(missing.error.find("cannot start"), std::string::npos) << missing.error;
    ASSERT_FALSE(missing.lines.empty());
    EXPECT_NE(missing.lines[0].find("reason STALLED"), std::string::npos) << missing.lines[0];
}

// The committed opening set holds 200 openings of each format, and every turn of every one is
// legal where this build plays it; `openings` writes more of the same kind.
TEST_F(CliBattle, TheOpeningSetIsPlayableAndTheCommandWritesMore) {
    const std::string set = std::string(STACKMATE_TEST_DATA_DIR) + "/openings.txt";
    std::ifstream in(set);
    int formats[3] = {};
    // The first character of a line is its format. The clamp keeps the index inside the array
    // whatever that character is.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') ++formats[std::clamp(line[0] - '0', 0, 2)];
    EXPECT_GE(formats[0], 200);
    EXPECT_GE(formats[1], 200);
    EXPECT_GE(formats[2], 200);
    const int count = formats[0] + formats[1] + formats[2];
    // Seeds start at 0 and rise by one per game, so with as many games as openings each opening is
    // played once.
    const BattleRun all =
        Battle("--openings " + set + " --seed 0 --games " + std::to_string(count) +
               " --white random --black random --max-plies 8");
    // An opening with an illegal turn ends the run with status 2, so status 0 is what shows the
    // set to be playable.
    ASSERT_EQ(all.status, 0) << all.error;
    EXPECT_EQ(all.Count("game "), static_cast<size_t>(count));

    const BattleRun made = test::RunProgram(
        std::string(STACKMATE_CLI) + " openings --format 2 --count 4 --seed 50", dir.Path());
    ASSERT_EQ(made.status, 0) << made.error;
    ASSERT_EQ(made.lines.size(), 4u);
    std::ofstream out(dir / "made.txt");
    for (const std::string& line : made.lines) {
        EXPECT_EQ(line.rfind("2 ", 0), 0u) << line;
        out << line << "\n";
    }
    // The stream stays in scope, so it is closed by hand; otherwise the next run could read a file
    // still partly in the buffer.
    out.close();
    // Four games in a row over four openings use each one once, whatever the starting seed, since
    // the set is taken round.
    const BattleRun played = Battle("--openings " + (dir / "made.txt").string() +
                                    " --games 4 --white random --black random --max-plies 10");
    EXPECT_EQ(played.status, 0) << played.error;
}

TEST_F(CliBattle, OutputThatCannotBeWrittenEndsTheRunAsAFailure) {
    // Writes to /dev/full fail as on a full disk. The status is 1, a failed run, and the exact
    // comparison allows the message only once.
    const BattleRun run =
        Battle("--white random --black random --games 50 --max-plies 20 --turns", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "stackmate-cli: cannot write standard output: No space left on device\n");
}

}  // namespace
}  // namespace stackmate
