// End-to-end runs of `stackmate-cli replay` and `stackmate-cli puzzle`, and of the replays
// `battle --save-replays` writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace stackmate {
namespace {

// What one run left behind. The status stays -1 unless the shell exits normally, so it cannot be
// mistaken for one of the program's own statuses.
struct CliRun {
    int status = -1;
    std::vector<std::string> lines;  // stdout
    std::string error;               // stderr
};

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next. Within a test, the captured output, the saved games and the edited copies share `dir`.
class CliReplayPuzzle : public ::testing::Test {
  protected:
    // Runs the program through the shell and reads back its two output files. Each call overwrites
    // "out" and "err", but their text is copied into the result first, so earlier results stay
    // valid and can be compared with later ones.
    CliRun Cli(const std::string& args) {
        const std::string out = (dir / "out").string(), err = (dir / "err").string();
        const std::string command =
            std::string(STACKMATE_CLI) + " " + args + " >" + out + " 2>" + err;
        CliRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream o(out);
        for (std::string line; std::getline(o, line);)
            run.lines.push_back(line);
        std::stringstream text;
        // With an empty error file this insertion sets the fail bit of `text`, but str() still
        // returns an empty string.
        text << std::ifstream(err).rdbuf();
        run.error = text.str();
        return run;
    }

    // Returns the lines without their newlines. A file that cannot be opened gives an empty list,
    // so callers check the size before they index.
    std::vector<std::string> ReadLines(const std::string& file) const {
        std::vector<std::string> lines;
        std::ifstream in(dir / file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Replaces the file and ends each line with a newline. The stream closes on return, so the
    // program can read the file right away.
    void WriteLines(const std::string& file, const std::vector<std::string>& lines) const {
        std::ofstream out(dir / file);
        for (const std::string& line : lines)
            out << line << "\n";
    }

    // Counts the lines that begin with `prefix`. Callers end it with a space so that a longer
    // first word does not match.
    static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : lines)
            n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }

    test::TempDir dir;
};

// Every authored puzzle is solved by its own script, every case ends in mate, and the tutorial
// plays from its first entry to its end.
TEST_F(CliReplayPuzzle, EveryAuthoredPuzzleAndTheTutorialAreSolvedByTheirScripts) {
    std::ifstream list(std::string(STACKMATE_DEFAULT_DATA_DIR) + "/Puzzles/Puzzles_List.txt");
    ASSERT_TRUE(list);
    int puzzles = 0, withChoices = 0;
    for (std::string title; std::getline(list, title);) {
        if (title.empty()) continue;
        // Puzzle files are numbered from 0 in the order of the titles. Blank lines are skipped
        // before the counter moves, so they use up no number.
        const std::string name = "Puzzles/Puzzle_" + std::to_string(puzzles++);
        const CliRun run = Cli("puzzle " + name);
        ASSERT_EQ(run.status, 0) << name << ": " << run.error;
        ASSERT_GE(run.lines.size(), 2u) << name;
        // The last line is the summary and each line before it is one case: five lines mean four
        // cases. The check above ensures at least one case.
        const int cases = static_cast<int>(run.lines.size()) - 1;
        withChoices += cases > 1 ? 1 : 0;
        for (int k = 0; k < cases; ++k)
            EXPECT_TRUE(std::regex_match(
                run.lines[k], std::regex("case " + std::to_string(k + 1) +
                                         R"( entries \d+ legal yes end (COMPLETE|MATE) mate yes)")))
                << name << ": " << run.lines[k];
        EXPECT_EQ(run.lines.back(),
                  "puzzle cases " + std::to_string(cases) + " solved " + std::to_string(cases))
            << name;
    }
    // Without a lower bound, an empty list would pass with no puzzle run.
    EXPECT_GE(puzzles, 24);
    // More than half of the puzzles must have several cases; with 24 puzzles that means at least
    // 13.
    EXPECT_GT(withChoices, puzzles / 2);

    const CliRun tutorial = Cli("puzzle Tutorial/Tutorial");
    ASSERT_EQ(tutorial.status, 0) << tutorial.error;
    EXPECT_EQ(tutorial.lines.back(), "puzzle cases 1 solved 1");
}

// A puzzle whose script is wrong is reported unsolved (status 1); a broken one is refused with
// status 2 and the line named.
TEST_F(CliReplayPuzzle, UnsolvedAndBrokenPuzzlesAreToldApart) {
    // The example of docs/file-formats.md: both kings and an archer, a knight in White's reserve.
    const std::vector<std::string> position = {
        "3 0",      "0 0 0 0 0 0 1 0 0 0 0 0", "0 0 0 0 0 0 0 0 0 0 0 0", "0 1 8 0 0", "0 0 0 4 0",
        "9 0 6 2 0"};
    struct Case {
        const char* what;
        std::vector<std::string> script;
        int status;
        const char* message;  // the start of stderr's refusal (null: the case is played)
    };
    const Case cases[] = {
        {"an illegal entry (the king's leap to I9)", {"1", "1 0 4 8 8"}, 1, nullptr},
        {"a case past the end", {"2", "1 0 4 1 4"}, 2, "p.pzl:7: "},
        {"a short tip", {"0 0"}, 2, "p.pzl:7: "},
        {"a drop of an unknown kind", {"1", "0 13 4 4"}, 2, "p.pzl:8: "},
        {"a word for a number", {"1", "1 0 4 x 1"}, 2, "p.pzl:8: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = position;
        lines.insert(lines.end(), c.script.begin(), c.script.end());
        WriteLines("p.pzl", lines);
        const CliRun run = Cli("puzzle " + (dir / "p.pzl").string());
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.error;
        if (c.message == nullptr) {
            ASSERT_FALSE(run.lines.empty()) << c.what;
            EXPECT_EQ(run.lines.back(), "puzzle cases 1 solved 0") << c.what;
            // The entry is named by its file line and its case.
            EXPECT_EQ(run.error, (dir / "p.pzl").string() + ":8: illegal turn in case 1\n")
                << c.what;
        } else {
            EXPECT_TRUE(run.lines.empty()) << c.what;
            EXPECT_NE(run.error.find(c.message), std::string::npos) << c.what << ": " << run.error;
        }
    }
    EXPECT_EQ(Cli("puzzle Puzzles/NoSuchPuzzle").status, 2);
}

// A promoted pawn stands in a puzzle of the 8 by 8 board, the only one that promotes: here
// its step mates. On the 9 by 9 board the same line is refused with its number.
TEST_F(CliReplayPuzzle, APromotedPawnIsSetUpOnlyOnTheBoardThatPromotes) {
    const std::vector<std::string> pieces = {"0 0 1 6 0",  "12 0 2 0 0", "7 0 5 3 0",
                                             "13 0 5 6 0", "2 1 7 6 0",  "0 1 7 7 0"};
    for (const char* format : {"1", "0"}) {
        std::vector<std::string> lines = {std::string("6 0 0 ") + format, "0 0 0 0 0 0 0 0 0 0 0 0",
                                          "0 0 0 0 0 0 0 0 0 0 0 0"};
        lines.insert(lines.end(), pieces.begin(), pieces.end());
        lines.insert(lines.end(), {"1", "1 5 6 5 7"});
        WriteLines("p.pzl", lines);
        const CliRun run = Cli("puzzle " + (dir / "p.pzl").string());
        if (std::string(format) == "1") {
            ASSERT_EQ(run.status, 0) << run.error;
            EXPECT_EQ(run.lines.front(), "case 1 entries 1 legal yes end COMPLETE mate yes");
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.error.find("p.pzl:7: "), std::string::npos) << run.error;
        }
    }
}

// A turn the rules forbid is refused at its own line, whether a replay holds it or a puzzle's
// script plays it as its reply: the replay is refused whole, the puzzle's case is not solved.
TEST_F(CliReplayPuzzle, IllegalTurnsAreRefusedAtTheirLine) {
    const std::string data = std::string(STACKMATE_TEST_DATA_DIR) + "/illegal_turns/";
    // A general leaping D1 to D6 over its own pieces; a bad move whose towers only go wrong
    // 82 lines later.
    for (const char* name :
         {"replay_illegal_general_leap.rpl", "replay_bad_move_line56_reported_138.rpl"}) {
        const CliRun run = Cli("replay " + data + name);
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(run.lines.empty()) << name;
        EXPECT_EQ(run.error, data + name + ":56: illegal turn\n") << name;
    }
    const std::string puzzle = data + "puzzle_illegal_reply_completes.pzl";
    const CliRun run = Cli("puzzle " + puzzle);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(run.lines[0], "case 1 entries 1 legal no end NONE mate no");
    EXPECT_EQ(run.lines[1], "case 2 entries 3 legal yes end COMPLETE mate yes");
    EXPECT_EQ(run.lines[4], "puzzle cases 4 solved 3");
    EXPECT_EQ(run.error, puzzle + ":23: illegal turn in case 1\n");
}

// The puzzle's file is read once: replacing it while the cases are played changes nothing of
// the run. The run's output goes to a pipe read only after the swap, so that the run is held
// mid-way (its output outgrows the pipe) when the file is replaced.
TEST_F(CliReplayPuzzle, PuzzleFileIsReadOnce) {
    const std::string data = std::string(STACKMATE_TEST_DATA_DIR) + "/illegal_turns/";
    // puzzle_many.pzl: the position's 15 lines, then a tip and a one-entry case, again and again.
    std::ifstream many(data + "puzzle_many.pzl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(many, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 18u);
    constexpr int CASES = 6000;
    std::vector<std::string> run(lines.begin(), lines.begin() + 15);
    for (int k = 0; k < CASES; ++k)
        run.insert(run.end(), lines.begin() + 15, lines.begin() + 18);
    WriteLines("run.pzl", run);
    std::filesystem::copy_file(data + "puzzle_one.pzl", dir / "one.pzl");
    const std::string d = dir.Path().string();
    const std::string command = "cd " + d + " && mkfifo out.fifo || exit 1; ( " + STACKMATE_CLI +
                                " puzzle run.pzl >out.fifo 2>err; echo $? >status ) & "
                                "exec 3<out.fifo && read -r first <&3 && mv one.pzl run.pzl && "
                                "{ echo \"$first\"; cat <&3; } >out; wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> out = ReadLines("out");
    ASSERT_EQ(out.size(), static_cast<size_t>(CASES + 1));
    EXPECT_EQ(out.back(), "puzzle cases 6000 solved 6000");
    EXPECT_EQ(ReadLines("status"), std::vector<std::string>{"0"});
}

// The headless games render no pictures, so fontconfig (which the drawings' renderer would
// start, and which tells of its start when FC_DEBUG asks) is never loaded.
TEST_F(CliReplayPuzzle, HeadlessGamesLoadNoFonts) {
    const std::string data = std::string(STACKMATE_TEST_DATA_DIR) + "/illegal_turns/";
    const std::string commands[] = {
        "battle --white 2 --black random --seed 3 --max-plies 80 --save-replays " +
            dir.Path().string(),
        "replay " + (dir / "game-1.rpl").string(),
        "puzzle " + data + "puzzle_one.pzl",
    };
    ::setenv("FC_DEBUG", "1024", 1);
    for (const std::string& command : commands) {
        const CliRun run = Cli(command);
        EXPECT_EQ(run.status, 0) << command << ": " << run.error;
        ASSERT_FALSE(run.lines.empty()) << command;
        for (const std::string& line : run.lines)
            EXPECT_EQ(line.find("FC_DEBUG"), std::string::npos) << command;
        EXPECT_EQ(run.error.find("FC_DEBUG"), std::string::npos) << command;
    }
    ::unsetenv("FC_DEBUG");
}

// What battle saves, replay plays back: the same turns (less a hand placement's 52) and, for
// a mate, the same winner; in every format and both placements.
TEST_F(CliReplayPuzzle, SavedBattlesReplayToTheSameEnd) {
    for (const char* format : {"0", "1", "2"})
        for (const char* placement : {"generated", "hand"}) {
            // The 8x8 variant always starts from its fixed formation.
            if (std::string(format) == "1" && std::string(placement) == "hand") continue;
            const std::string where = std::string("format ") + format + " " + placement;
            const CliRun battle = Cli(std::string("battle --white 2 --black random --seed 5 "
                                                  "--max-plies 400 --format ") +
                                      format + " --placement " + placement + " --save-replays " +
                                      dir.Path().string());
            ASSERT_EQ(battle.status, 0) << where << ": " << battle.error;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(battle.lines[0], m,
                                          std::regex(R"(winner (\w+) reason (\w+) plies (\d+))")))
                << battle.lines[0];
            const CliRun replay = Cli("replay " + (dir / "game-1.rpl").string());
            ASSERT_EQ(replay.status, 0) << where << ": " << replay.error;
            const int placed =
                std::string(placement) == "hand" && std::string(format) != "1" ? 52 : 0;
            const int turns = std::stoi(m[3]) - placed;
            EXPECT_EQ(Count(replay.lines, "turn "), turns) << where;
            EXPECT_EQ(Count(replay.lines, "start "), std::string(format) == "1" ? 48 : 52) << where;
            if (m[2] == "MATE" || m[2] == "REPETITION") {
                EXPECT_EQ(replay.lines.back(), "end turns " + std::to_string(turns) +
                                                   " state ENDED winner " + m[1].str() +
                                                   " reason " + m[2].str())
                    << where;
            }
        }
}

// Headers of 5 to 10 fields and a file without the byte-order mark play the same game; every
// broken file is refused whole with status 2, its line named and nothing on stdout.
TEST_F(CliReplayPuzzle, ReplayHeadersAndRefusedFiles) {
    // Plays one game to serve as the sample; both parts of the test below edit copies of its saved
    // lines.
    ASSERT_EQ(Cli("battle --white 2 --black 2 --seed 2 --max-plies 120 --save-replays " +
                  dir.Path().string())
                  .status,
              0);
    const std::vector<std::string> saved = ReadLines("game-1.rpl");
    // The broken cases replace lines up to 56 and cut the file after 30, so a shorter game could
    // not be used.
    ASSERT_GT(saved.size(), 60u);
    const CliRun original = Cli("replay " + (dir / "game-1.rpl").string());
    ASSERT_EQ(original.status, 0) << original.error;
    const std::string bom = "\xEF\xBB\xBF";
    ASSERT_TRUE(saved[0].starts_with(bom));
    // The three bytes of the mark are removed first; otherwise they would stick to the first field
    // and be written twice when the mark is put back.
    std::istringstream fields(saved[0].substr(bom.size()));
    std::vector<std::string> header;
    for (std::string f; fields >> f;)
        header.push_back(f);
    ASSERT_EQ(header.size(), 10u);

    // Keeps the first n header fields and leaves the other lines alone. The output must equal that
    // of the full header, so the fields left out must not change this game. Five is the shortest
    // accepted length; four is refused below.
    for (size_t n : {5u, 7u, 9u, 10u})
        for (bool withBom : {true, false}) {
            std::vector<std::string> lines = saved;
            lines[0] = withBom ? bom : "";
            for (size_t i = 0; i < n; ++i)
                lines[0] += (i > 0 ? " " : "") + header[i];
            WriteLines("h.rpl", lines);
            const CliRun run = Cli("replay " + (dir / "h.rpl").string());
            EXPECT_EQ(run.status, 0) << n << " fields: " << run.error;
            EXPECT_EQ(run.lines, original.lines) << n << " fields, mark " << withBom;
        }

    struct Broken {
        const char* what;
        int line;  // 1-based; the line replaced (0: the file cut after 30 lines)
        std::string text;
    };
    const Broken broken[] = {
        {"a header of 4 fields", 1, bom + "1 0 0 0"},
        {"a header field that is a word", 1, bom + "1 0 x 0 0"},
        {"tiles 7", 1, bom + "1 0 0 0 0 7"},
        {"a formation kind of 13", 4, "13 0 0 0"},
        {"a formation line of 3 fields", 5, "1 0 0"},
        {"a short move line", 56, "1 3 3"},
        {"a move field that is a word", 56, "1 a 3 3 4 5"},
        {"a move from an empty square", 56, "1 4 4 4 5 0"},
        {"a drop of a kind 13", 56, "0 13 4 4 0"},
        {"a drop of the king", 56, "0 0 4 4 0"},
        {"a turn of an unknown kind", 56, "7 0 0 0 0 0"},
        {"the formations cut short", 0, ""},
    };
    for (const Broken& b : broken) {
        std::vector<std::string> lines = saved;
        if (b.line == 0)
            lines.resize(30);
        else
            lines[b.line - 1] = b.text;
        WriteLines("b.rpl", lines);
        const CliRun run = Cli("replay " + (dir / "b.rpl").string());
        EXPECT_EQ(run.status, 2) << b.what;
        EXPECT_TRUE(run.lines.empty()) << b.what;
        const std::string at =
            (dir / "b.rpl").string() + ":" + std::to_string(b.line == 0 ? 31 : b.line) + ":";
        EXPECT_TRUE(run.error.starts_with(at)) << b.what << ": " << run.error;
    }
    // A file that cannot be opened has no line to name, so the error only has to contain the file
    // name.
    const CliRun missing = Cli("replay " + (dir / "none.rpl").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_NE(missing.error.find("none.rpl"), std::string::npos);
}

}  // namespace
}  // namespace stackmate
