// End-to-end runs of `stackmate-cli scores`: every candidate the searching computer player
// scores, in its order, with the evaluation's score and flags.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::string DATA = STACKMATE_TEST_DATA_DIR;
// A pattern table with few steps per kind, so that positions can be reasoned about by hand.
const std::string HAND_PATTERNS = " --patterns " + DATA + "/ai/patterns.txt";
const std::string NO_RESERVE = "0 0 0 0 0 0 0 0 0 0 0 0";
const std::string FULL_RESERVE = "9 9 9 9 9 9 9 9 9 9 9 9";

// One printed candidate: the turn ("move FX FY FT TX TY TT" or "drop KIND X Y T"), its score
// and the rest of its line (the flags).
struct Candidate {
    std::string turn;
    int score = 0;
    std::string flags;
};

std::optional<Candidate> ParseCandidate(const std::string& line) {
    static const std::regex form(
        R"(^((?:drop [A-Z_]+ \d+ \d+ \d+)|(?:move \d+ \d+ \d+ \d+ \d+ \d+)) score (-?\d+) )"
        R"((safe [01] wasSafe [01] capture [01] live [01])$)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return std::nullopt;
    return Candidate{m[1], std::stoi(m[2]), m[3]};
}

class CliScores : public ::testing::Test {
  protected:
    // A position of `pieces` ("type owner x y tier" lines) with the header side and reserves.
    std::string Position(const std::vector<std::string>& pieces, int side = 0,
                         const std::string& keep0 = NO_RESERVE,
                         const std::string& keep1 = NO_RESERVE) {
        std::string text = std::to_string(pieces.size()) + " " + std::to_string(side) + "\n" +
                           keep0 + "\n" + keep1 + "\n";
        for (const std::string& p : pieces)
            text += p + "\n";
        return Write(text);
    }
    std::string Write(const std::string& text) {
        const std::string file = (dir / ("position" + std::to_string(++files) + ".pzl")).string();
        std::ofstream(file) << text;
        return file;
    }
    test::ProgramRun Run(const std::string& command, const std::string& args) {
        return test::RunProgram(std::string(STACKMATE_CLI) + " " + command + " " + args,
                                dir.Path());
    }
    // The candidates of a successful run, in printed order.
    std::vector<Candidate> Candidates(const std::string& args) {
        const test::ProgramRun run = Run("scores", args);
        EXPECT_EQ(run.status, 0) << run.error;
        std::vector<Candidate> result;
        for (const std::string& line : run.lines)
            if (auto c = ParseCandidate(line)) result.push_back(*c);
        return result;
    }

    test::TempDir dir;
    int files = 0;
};

// The score of the first candidate printed for `turn`.
std::optional<int> ScoreOf(const std::vector<Candidate>& candidates, const std::string& turn) {
    for (const Candidate& c : candidates)
        if (c.turn == turn) return c.score;
    return std::nullopt;
}

TEST_F(CliScores, PrintsEveryCandidateInTheSearchOrderThenLosingAndTheCount) {
    // A fortress in the reserve is tried on its own squares and again on the king's list.
    const std::string file = Position({"0 0 0 4 0", "0 1 8 4 0", "8 0 2 2 0", "1 1 4 2 0"}, 0,
                                      "0 1 0 0 0 0 0 0 0 0 0 0");
    const test::ProgramRun run = Run("scores", file + HAND_PATTERNS);
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_GE(run.lines.size(), 3u);

    size_t candidates = 0;
    bool movesBegun = false;
    for (size_t i = 0; i + 2 < run.lines.size(); ++i) {
        const std::optional<Candidate> c = ParseCandidate(run.lines[i]);
        ASSERT_TRUE(c) << "not a candidate line: " << run.lines[i];
        ++candidates;
        // The drops' loop comes first, then the moves'.
        if (c->turn.rfind("move", 0) == 0) movesBegun = true;
        EXPECT_FALSE(movesBegun && c->turn.rfind("drop", 0) == 0) << c->turn;
    }
    EXPECT_TRUE(movesBegun);
    EXPECT_EQ(run.lines[run.lines.size() - 2], "losing 0");
    EXPECT_EQ(run.lines.back(), "candidates " + std::to_string(candidates));
    // The same drop square from both lists, printed twice with the same score.
    size_t twice = 0;
    for (const std::string& line : run.lines)
        if (line.rfind("drop FORTRESS 0 0 0 ", 0) == 0) ++twice;
    EXPECT_EQ(twice, 2u);
    // The samurai's moves from its square, in the piece's order, each scored.
    EXPECT_TRUE(run.Count("move 2 2 0 ") > 0);
}

TEST_F(CliScores, MarksTheCandidatesTheLiveRulesRefuse) {
    // On the 8x8 board the board copy lets a fortress drop onto a tower that the live rules
    // refuse; every other candidate is allowed by both.
    const std::string file =
        Position({"1 0 4 1 0", "11 0 4 1 1", "0 0 4 1 2", "6 0 3 5 0", "6 0 2 6 0", "0 1 6 6 0"}, 1,
                 "10 10 10 10 10 10 10 10 10 10 10 10");
    const std::vector<Candidate> candidates = Candidates(file + " --format 1 --side 0");
    const test::ProgramRun live = Run("legal", file + " --format 1 --side 0 --form live");
    ASSERT_EQ(live.status, 0) << live.error;
    const std::set<std::string> allowed(live.lines.begin(), live.lines.end());

    size_t refused = 0;
    for (const Candidate& c : candidates) {
        const bool listed = allowed.count(c.turn) > 0;
        EXPECT_EQ(c.flags.back() == '1', listed) << c.turn;
        if (!listed) ++refused;
    }
    EXPECT_GT(refused, 0u);
    EXPECT_TRUE(ScoreOf(candidates, "drop FORTRESS 2 6 1"));
}

TEST_F(CliScores, PlacementLevelAndSideOptions) {
    const std::string file = Position({"0 0 0 4 0", "0 1 8 4 0", "3 1 6 4 0"}, 1,
                                      "1 0 0 0 0 0 0 0 0 0 0 0", "1 0 0 0 0 0 0 0 0 0 0 0");

    // The header's side moves unless --side is given.
    const std::vector<Candidate> own = Candidates(file + HAND_PATTERNS);
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(ScoreOf(own, "move 6 4 0 5 5 0"));
    EXPECT_FALSE(ScoreOf(own, "move 0 4 0 1 4 0"));
    EXPECT_TRUE(ScoreOf(Candidates(file + HAND_PATTERNS + " --side 0"), "move 0 4 0 1 4 0"));

    // The placement phase tries drops only.
    const std::vector<Candidate> placing = Candidates(file + HAND_PATTERNS + " --place");
    ASSERT_FALSE(placing.empty());
    for (const Candidate& c : placing)
        EXPECT_EQ(c.turn.rfind("drop", 0), 0u) << c.turn;

    // Level 2 leaves out the full evaluation's terms: some score differs.
    const std::vector<Candidate> level2 = Candidates(file + HAND_PATTERNS + " --level 2");
    ASSERT_EQ(level2.size(), own.size());
    bool differs = false;
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(level2[i].turn, own[i].turn);
        differs = differs || level2[i].score != own[i].score;
    }
    EXPECT_TRUE(differs);
}

// One position per term of the evaluation in which that term decides the order of two
// candidates: A scores above B by exactly what the term gives A over B. Positions use the
// hand-reasoning pattern table; the side to move is 0.
TEST_F(CliScores, EachTermOfTheEvaluationDecidesTheOrderOfTwoCandidates) {
    const std::string ARCHER_IN_RESERVE = "0 0 0 0 0 0 0 0 1 0 0 0";
    struct Case {
        const char* term;
        int level;
        std::string keep0, keep1;
        std::vector<std::string> pieces;
        std::string better, worse;
        int termAmount;  // what the term adds to A's score over B's
    };
    const std::vector<Case> cases = {
        {"threats against the own king",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 7 0 0", "0 1 8 4 0", "5 1 0 3 0"},
         "drop ARCHER 7 5 0",
         "drop ARCHER 7 3 0",
         10000},
        {"an archer dropped onto an own archer",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 5 0 0", "0 1 7 8 0", "9 0 2 8 0"},
         "move 2 8 0 7 3 0",
         "drop ARCHER 2 8 1",
         5000},
        {"a pawn stacked on its own piece on the second or last row",
         3,
         NO_RESERVE,
         NO_RESERVE,
         {"0 0 4 7 0", "0 1 0 0 0", "5 1 2 0 0", "1 1 2 0 1", "11 0 0 1 0", "8 0 1 0 0",
          "11 0 0 1 1", "1 0 0 1 2", "7 0 2 0 2"},
         "move 0 1 2 1 1 0",
         "move 0 1 2 1 0 1",
         5000},
        {"the piece left below is lost",
         3,
         NO_RESERVE,
         FULL_RESERVE,
         {"0 0 7 4 0", "0 1 5 8 0", "11 0 5 4 0", "5 0 6 8 0", "6 0 6 8 1", "7 0 6 7 0"},
         "move 7 4 0 8 3 0",
         "move 6 8 1 7 8 0",
         5000},
        {"a raised piece steps down while the own side attacks the king",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 5 4 0", "0 1 3 5 0", "3 1 4 6 0", "5 0 2 5 0", "7 0 2 5 1"},
         "move 2 5 1 3 3 0",
         "move 2 5 1 3 7 0",
         20000},
        {"a piece leaves the enemy piece it stood on",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 3 1 0", "0 1 2 3 0", "12 1 0 2 0", "3 0 0 2 1"},
         "move 3 1 0 4 2 0",
         "move 0 2 1 2 2 0",
         20000},
        {"the king retreats towards the rear row",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 7 0 0", "0 1 8 4 0", "5 1 0 3 0"},
         "move 7 0 0 7 1 0",
         "move 7 0 0 6 1 0",
         82},
        {"a retreat while the opponent has many pieces",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 6 6 0", "0 1 0 1 0", "9 1 2 0 0"},
         "move 6 6 0 6 5 0",
         "move 6 6 0 7 6 0",
         100},
        {"a destination lost in exchanges (next to the enemy king, one exchange worse)",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 3 6 0", "0 1 3 1 0", "2 0 4 0 0"},
         "drop ARCHER 0 1 0",
         "drop ARCHER 4 1 0",
         20000},
        {"the lost destination given back to a piece en prise that escapes",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 4 0 0", "0 1 1 6 0", "12 0 0 7 0"},
         "move 0 7 0 0 6 0",
         "move 0 7 0 1 7 0",
         20000},
        {"the endgame pull towards the enemy king",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 1 7 0", "0 1 8 0 0"},
         "drop ARCHER 0 0 0",
         "drop ARCHER 0 2 0",
         36},
        {"a capture",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 5 2 0", "0 1 2 0 0", "5 1 4 3 0"},
         "move 5 2 0 4 3 0",
         "move 5 2 0 6 1 0",
         6800},
        {"the box around the enemy king",
         3,
         ARCHER_IN_RESERVE,
         NO_RESERVE,
         {"0 0 0 5 0", "0 1 5 0 0"},
         "drop ARCHER 4 2 0",
         "drop ARCHER 7 1 0",
         400},
        {"a check",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 2 7 0", "0 1 8 8 0"},
         "drop ARCHER 2 2 0",
         "drop ARCHER 4 5 0",
         6000},
        {"the balance of attacked squares",
         3,
         NO_RESERVE,
         FULL_RESERVE,
         {"0 0 8 8 0", "0 1 1 1 0"},
         "move 8 8 0 7 7 0",
         "move 8 8 0 8 7 0",
         45},
        {"the pieces en prise at level 2",
         2,
         NO_RESERVE,
         FULL_RESERVE,
         {"0 0 6 6 0", "0 1 6 2 0", "3 0 8 1 0", "10 0 5 1 0", "12 0 4 3 0", "4 1 5 2 0"},
         "move 8 1 0 7 2 0",
         "move 4 3 0 4 2 0",
         500},
        {"the opponent's pieces en prise at level 3",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 2 3 0", "0 1 4 7 0", "11 1 5 5 0"},
         "drop ARCHER 8 8 0",
         "drop ARCHER 5 3 0",
         30},
        {"the kings close together",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 7 0 0", "0 1 6 3 0", "6 0 4 2 0"},
         "move 7 0 0 6 1 0",
         "move 7 0 0 6 0 0",
         1000},
        {"a check next move",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 2 7 0", "0 1 8 8 0"},
         "drop ARCHER 0 2 0",
         "drop ARCHER 3 0 0",
         1000},
        {"an attack zone against the enemy king",
         3,
         ARCHER_IN_RESERVE,
         FULL_RESERVE,
         {"0 0 4 3 0", "0 1 6 6 0", "8 0 5 5 0"},
         "drop ARCHER 6 5 0",
         "drop ARCHER 0 1 0",
         1000},
    };
    for (const Case& c : cases) {
        const std::string file = Position(c.pieces, 0, c.keep0, c.keep1);
        const std::vector<Candidate> all =
            Candidates(file + HAND_PATTERNS + " --level " + std::to_string(c.level));
        const std::optional<int> a = ScoreOf(all, c.better), b = ScoreOf(all, c.worse);
        ASSERT_TRUE(a && b) << c.term;
        // Every other term scores the two alike: the term alone puts A above B.
        EXPECT_EQ(*a - *b, c.termAmount) << c.term;
    }
}

TEST_F(CliScores, RefusesBadInputWithStatus2) {
    const std::string good = Position({"0 0 0 4 0", "0 1 8 4 0"});
    const std::string broken = Write("2 0\n" + NO_RESERVE + "\n");
    struct Case {
        std::string args;
        std::string message;  // part of the error
    };
    const std::vector<Case> cases = {
        {good + " --level 4", "--level"},
        {good + " --side 2", "--side"},
        {(dir / "missing.pzl").string(), "missing.pzl"},
        {broken, broken},
        {good + " --patterns " + (dir / "none.txt").string(), "none.txt"},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run = Run("scores", c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.args << ": " << run.error;
        EXPECT_TRUE(run.lines.empty()) << c.args;
    }
}

}  // namespace
}  // namespace stackmate
