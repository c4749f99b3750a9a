// End-to-end runs of `stackmate-cli analyse` and `stackmate-cli engine`.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/cli_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

// Each test starts the real command line program as a child process and judges it by exit status,
// error text and output lines. The analyse tests pass everything as arguments, while the engine
// tests write a whole script of commands to a file and redirect it to standard input, so no test
// answers the engine interactively. Both routes end in RunCommand, with the fixture's temporary
// folder holding the script and the caught output. Most text checks compare only the start of a
// line, which leaves node counts, timings and exact drop squares free to vary.
const std::string DATA = STACKMATE_TEST_DATA_DIR;
const std::string MATE = DATA + "/master/mate1_knight_drop.pzl";
const std::string BASIC = DATA + "/positions/basic.pzl";

class CliMaster : public ::testing::Test {
  protected:
    CliRun Cli(const std::string& args) {
        return RunCommand(std::string(STACKMATE_CLI) + " " + args, dir.Path());
    }
    // The engine fed `input` on standard input.
    CliRun Engine(const std::string& input) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the shell opens it. A named stream still open at the next line could
        // leave the engine reading a partial script.
        std::ofstream(dir / "in") << input;
        return RunCommand(std::string(STACKMATE_CLI) + " engine <" + (dir / "in").string(),
                          dir.Path());
    }
    test::TempDir dir;
};

TEST_F(CliMaster, AnalyseReportsEveryDepthAndTheMate) {
    const CliRun run = Cli("analyse " + MATE + " --depth 3 --movetime 5000");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_GE(run.lines.size(), 2u);
    // `rfind(text, 0)` can match only at index 0, so a result of 0 means "starts with".
    EXPECT_EQ(run.lines.front().rfind("info depth 1 score mate 1 nodes ", 0), 0u)
        << run.lines.front();
    EXPECT_NE(run.lines.front().find(" nps "), std::string::npos);
    EXPECT_NE(run.lines.front().find(" pv drop:KNIGHT@"), std::string::npos);
    EXPECT_EQ(run.lines.back().rfind("bestmove drop:KNIGHT@", 0), 0u) << run.lines.back();
}

TEST_F(CliMaster, AnalyseFindsTheMateWithSeveralThreads) {
    const CliRun run = Cli("analyse " + MATE + " --depth 3 --threads 4");
    ASSERT_EQ(run.status, 0) << run.error;
    // One match, not four: the helper threads must not print depth lines of their own.
    EXPECT_EQ(run.Count("info depth 1 score mate 1 "), 1u);
    EXPECT_EQ(run.lines.back().rfind("bestmove drop:KNIGHT@", 0), 0u) << run.lines.back();
}

TEST_F(CliMaster, AnalyseStopsAtTheDepthAndSaysNoneWithoutATurn) {
    const CliRun deep = Cli("analyse " + BASIC + " --depth 2 --movetime 10000");
    ASSERT_EQ(deep.status, 0) << deep.error;
    // The generous time limit leaves the depth as what ends the search, giving one info line for
    // each of depths 1 and 2.
    EXPECT_EQ(deep.Count("info depth "), 2u);
    // Either kind of turn is accepted, but `bestmove none` would leave the sum at 0.
    EXPECT_EQ(deep.Count("bestmove move:") + deep.Count("bestmove drop:"), 1u);

    // Black, mated in the corner after the knight's drop, has no turn.
    std::ofstream(dir / "mated.pzl") << "6 1\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n"
                                        "0 0 0 4 0\n7 0 6 1 0\n0 1 8 0 0\n10 1 7 0 0\n"
                                        "11 1 7 1 0\n10 1 8 1 0\n";
    const CliRun mated = Cli("analyse " + (dir / "mated.pzl").string() + " --depth 2");
    ASSERT_EQ(mated.status, 0) << mated.error;
    EXPECT_TRUE(mated.Has("bestmove none"));
}

TEST_F(CliMaster, AnalyseRefusesBadInput) {
    // The thread counts 0 and 65 sit just outside the accepted range of 1 to 64. The last entry
    // leaves out the position file altogether.
    for (const std::string& args : std::vector<std::string>{
             "analyse " + DATA + "/master/missing.pzl", "analyse " + BASIC + " --depth 0",
             "analyse " + BASIC + " --side 2", "analyse " + BASIC + " --movetime x",
             "analyse " + BASIC + " --threads 0", "analyse " + BASIC + " --threads 65",
             "analyse"}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.error.empty());
    }
}

// A score as the info lines write it, mates beyond every number.
long long ScoreValue(const std::string& line) {
    // The 7 skips " score " itself, leaving `at` on the first character of the value. The line
    // must contain that text; the caller asserts the line's head before relying on the result.
    const size_t at = line.find(" score ") + 7;
    if (line.compare(at, 5, "mate ") == 0) {
        const long long turns = std::stoll(line.substr(at + 5));
        // Quicker mates rank further from zero on both sides: mate 1 gives 999999 and mate 3 gives
        // 999997, while mate -1 gives -999999 and mate -3 gives -999997.
        return turns > 0 ? 1000000 - turns : -1000000 - turns;
    }
    return std::stoll(line.substr(at));
}

TEST_F(CliMaster, SeveralLinesAreDistinctTurnsInScoreOrderAtEveryDepth) {
    struct Case {
        std::string position;
        int lines, depth;
        // An empty string accepts any turn, since every string starts with it.
        std::string best;  // the first line's first turn at the last depth
    };
    for (const Case& c : std::vector<Case>{{MATE, 4, 2, "drop:KNIGHT@"}, {BASIC, 3, 3, ""}}) {
        SCOPED_TRACE(c.position);
        const CliRun run = Cli("analyse " + c.position + " --multipv " + std::to_string(c.lines) +
                               " --depth " + std::to_string(c.depth) + " --movetime 60000");
        ASSERT_EQ(run.status, 0) << run.error;
        // Four lines at two depths plus the bestmove make 9. This has to be an ASSERT, because the
        // loops below index into the lines by depth and rank.
        ASSERT_EQ(run.lines.size(), static_cast<size_t>(c.lines * c.depth + 1));
        for (int depth = 1; depth <= c.depth; ++depth) {
            std::vector<std::string> firstTurns;
            for (int k = 1; k <= c.lines; ++k) {
                // Lines are grouped by depth, then rank: with four lines per depth, depth 2 rank 1
                // is at index 4.
                const std::string& line = run.lines[(depth - 1) * c.lines + k - 1];
                const std::string head = "info multipv " + std::to_string(k) + " depth " +
                                         std::to_string(depth) + " score ";
                ASSERT_EQ(line.rfind(head, 0), 0u) << line;
                // The leading space keeps this from matching inside "multipv". If the turn ends
                // the line, the next find gives npos and substr simply takes the rest.
                const size_t pv = line.find(" pv ") + 4;
                firstTurns.push_back(line.substr(pv, line.find(' ', pv) - pv));
                if (k > 1) {
                    // Equal scores are allowed, so only a rise from one rank to the next fails.
                    EXPECT_LE(ScoreValue(line),
                              ScoreValue(run.lines[(depth - 1) * c.lines + k - 2]));
                }
            }
            std::vector<std::string> distinct = firstTurns;
            // `std::unique` drops only neighbouring duplicates, so equal turns must be brought
            // together first.
            std::sort(distinct.begin(), distinct.end());
            EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
            if (depth == c.depth) {
                // Checked at the last depth only, since a shallower search may rank another turn
                // first.
                EXPECT_EQ(run.lines.back(), "bestmove " + firstTurns.front());
                EXPECT_EQ(firstTurns.front().rfind(c.best, 0), 0u);
            }
        }
    }
    // The mate is the best line; the lines after the two mates are not mates.
    const CliRun mate = Cli("analyse " + MATE + " --multipv 4 --depth 1");
    ASSERT_EQ(mate.lines.size(), 5u);
    EXPECT_NE(mate.lines[0].find(" score mate 1 "), std::string::npos) << mate.lines[0];
    EXPECT_EQ(mate.lines[3].find(" score mate"), std::string::npos) << mate.lines[3];

    // The engine reads the number of lines beside the limit, and refuses a wrong one.
    const CliRun refused = Engine("position " + BASIC +
                                  "\ngo depth 2 multipv 0\ngo multipv 65 depth 2\n"
                                  "go depth 2 multipv\ngo multipv 2\nquit\n");
    EXPECT_EQ(refused.Count("error go takes 'movetime MS', 'depth D' or 'nodes N', and may add "
                            "'multipv N' (1 .. 64)"),
              4u);
}

TEST_F(CliMaster, AnEmptyDataFolderSettingIsRefusedNotReplaced) {
    // The shell prefix sets the variable to empty for this one command and leaves the test
    // process's own environment alone.
    const CliRun refused = RunCommand(
        "STACKMATE_DATA_DIR= " + std::string(STACKMATE_CLI) + " analyse " + BASIC + " --depth 1",
        dir.Path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.error.find("STACKMATE_DATA_DIR is set but empty"), std::string::npos)
        << refused.error;
    std::ofstream(dir / "in") << "newgame 0\nquit\n";
    const CliRun engine = RunCommand(
        "STACKMATE_DATA_DIR= " + std::string(STACKMATE_CLI) + " engine <" + (dir / "in").string(),
        dir.Path());
    ASSERT_EQ(engine.lines.size(), 1u);
    EXPECT_EQ(engine.lines[0].rfind("error STACKMATE_DATA_DIR is set but empty", 0), 0u)
        << engine.lines[0];
}

TEST_F(CliMaster, EngineSpeaksItsProtocolThroughAPipe) {
    const CliRun run = Engine(
        "hello\n"
        "newgame 0\n"
        "go depth 1\n"
        "position " +
        MATE +
        "\n"
        "go depth 2\n"
        "go nodes 3000\n"
        "position " +
        MATE +
        " moves drop:KNIGHT@6,1,0\n"
        "go depth 1\n"
        "position " +
        BASIC +
        " moves move:9,9,9-0,0,0\n"
        "fly\n"
        "go fast\n"
        "quit\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front().rfind("hello stackmate ", 0), 0u) << run.lines.front();
    std::vector<std::string> best;
    for (const std::string& line : run.lines)
        if (line.rfind("bestmove ", 0) == 0) best.push_back(line);
    // Four searches answer: the new game, two on the mate position, and one after the drop. `go
    // fast` yields an error instead.
    ASSERT_EQ(best.size(), 4u);
    EXPECT_EQ(best[0].rfind("bestmove drop:KING@", 0), 0u) << "placement begins with the king";
    EXPECT_EQ(best[1].rfind("bestmove drop:KNIGHT@", 0), 0u) << best[1];
    EXPECT_EQ(best[2], best[1]) << "a node budget finds the same mate";
    EXPECT_EQ(best[3], "bestmove none") << "mated after the drop";
    EXPECT_EQ(run.Count("info depth 1 score mate 1 "), 2u) << "the mate ends each search";
    EXPECT_EQ(run.Count("error not a turn: move:9,9,9-0,0,0"), 1u);
    EXPECT_EQ(run.Count("error unknown command: fly"), 1u);
    EXPECT_EQ(run.Count("error go takes"), 1u);
}

// What a line held is echoed escaped (control bytes, stray UTF-8) and cut, and a line too long
// to be a command is refused without being kept, so an answer is always one readable line.
TEST_F(CliMaster, EngineErrorsEchoNoRawBytesAndNoLongText) {
    struct Case {
        std::string input;
        std::string answer;  // the start of the one error line
    };
    const std::string longWord(1000, 'w');
    // The first input needs its explicit length of 9, or the string would end at the embedded zero
    // byte.
    const Case cases[] = {
        {std::string("fly\0\x1b[2J\xff", 9), "error unknown command: fly\\x00\\x1b[2J\\xff"},
        {"position " + BASIC + " moves move:\x01", "error not a turn: move:\\x01"},
        {"position " + BASIC + " nomoves\x07",
         "error expected 'moves' after the file, not "
         "'nomoves\\x07'"},
        {"position " + DATA + "/no\x1b]0;such.pzl", "error " + DATA + "/no\\x1b]0;such.pzl: "},
        {longWord, "error unknown command: " + longWord.substr(0, 256) + "... (1000 bytes)"},
        {std::string(10'000'000, 'x'), "error the line is longer than "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The `isready` after each bad line proves that the engine still reads commands. The
        // script has no `quit`, so end of input must also finish with status 0.
        const CliRun run = Engine(c.input + "\nisready\n");
        ASSERT_EQ(run.status, 0) << run.error;
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[0].rfind(c.answer, 0), 0u) << run.lines[0].substr(0, 400);
        // The cut word gives 23 + 256 + 16 = 295 characters, comfortably inside the bound.
        EXPECT_LT(run.lines[0].size(), 400u);
        // Unsigned, so that bytes from 0x80 up are compared and printed as 128 to 255 even where
        // plain char is signed.
        for (const unsigned char byte : run.lines[0])
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << static_cast<int>(byte);
        EXPECT_EQ(run.lines[1], "readyok");
    }
}

TEST_F(CliMaster, EngineSearchesWithTheThreadsItIsGiven) {
    // Three settings are refused: zero threads, an unknown option name, and a valid count followed
    // by an extra word.
    const CliRun run = Engine("position " + MATE +
                              "\nsetoption threads 4\ngo depth 3\nsetoption threads 0\n"
                              "setoption hash 16\nsetoption threads 2 more\nquit\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.Count("info depth 1 score mate 1 "), 1u);
    EXPECT_EQ(run.Count("bestmove drop:KNIGHT@"), 1u);
    EXPECT_EQ(run.Count("error setoption takes 'threads T' with T from 1 to 64"), 3u);
}

TEST_F(CliMaster, EngineStopAnswersWithTheMoveSoFar) {
    // With one thread and with four: the stop reaches the helpers too.
    const CliRun run = Engine("position " + BASIC +
                              "\ngo movetime 600000\nstop\nsetoption threads 4\n"
                              "go movetime 600000\nstop\nquit\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.Count("bestmove move:") + run.Count("bestmove drop:"), 2u);
}

}  // namespace
}  // namespace stackmate
