// End-to-end runs of `stackmate-cli review`.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/cli_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

// Runs the review command on recorded games and checks its exit status, its turn and summary
// lines, and its error text. Tests start a run through the fixture's Review and split a turn line
// with Fields when single values matter. Output is one line a turn in play order, then a summary
// for side 0 and one for side 1, so turn N stands at index N - 1 and the summaries follow the last
// turn. Expected scores and classes belong to the node budget given with them.
const std::string DATA = std::string(STACKMATE_TEST_DATA_DIR) + "/review/";

// The fields of a review line by their keywords: "turn", "side", "played", "score", "best",
// "best_score", "loss", "class", "pv" (a turn's notation and a mate score hold blanks).
std::map<std::string, std::string> Fields(const std::string& line) {
    static const std::vector<std::string> KEYS{"turn",       "side", "played", "score", "best",
                                               "best_score", "loss", "class",  "pv"};
    std::map<std::string, std::string> fields;
    size_t at = 0;
    for (size_t k = 0; k < KEYS.size(); ++k) {
        // The blanks on both sides keep "score" from matching inside "best_score", and "best" from
        // matching its start. The first key has no leading blank because it opens the line.
        const std::string key = (k == 0 ? "" : " ") + KEYS[k] + " ";
        const size_t start = line.find(key, at);
        // A missing or misplaced keyword gives an empty map, never a partial one. Callers either
        // test for that or let at() throw, which fails the test.
        if (start == std::string::npos) return {};
        const size_t value = start + key.size();
        size_t end = line.size();
        // A value runs up to the next keyword, not the next blank: "score mate 1 best ..." yields
        // "mate 1". The last key, "pv", has no successor and takes the rest of the line.
        if (k + 1 < KEYS.size()) end = line.find(" " + KEYS[k + 1] + " ", value);
        if (end == std::string::npos) return {};
        fields[KEYS[k]] = line.substr(value, end - value);
        // The search resumes on the blank before the next keyword, since that blank is part of the
        // next key.
        at = end;
    }
    return fields;
}

class CliReview : public ::testing::Test {
  protected:
    CliRun Review(const std::string& args) {
        return RunCommand(std::string(STACKMATE_CLI) + " review " + args, dir.Path());
    }
    test::TempDir dir;
};

TEST_F(CliReview, PlantedBlundersAreMarkedAtTheirTurnWithTheBetterTurn) {
    struct Case {
        std::string file;
        int turns;
        int turn;
        std::string side, played, best, bestScore;
    };
    const std::vector<Case> cases{
        // A knight dropped where the enemy takes it for nothing, in an even game.
        {"piece_given_away.rpl", 15, 15, "0", "KNIGHT:0 *B8/1", "CANNON:0 *I2/3", "-21"},
        // A mate in one missed, and a piece left to be taken.
        {"missed_mate.rpl", 113, 113, "0", "LIEUTENANT_GENERAL:0 C2/1-B1/2",
         "KNIGHT:0 C5/1-B7/3 xMAJOR_GENERAL:1", "mate 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = Review(DATA + c.file + " --nodes 20000");
        ASSERT_EQ(run.status, 0) << run.error;
        ASSERT_EQ(run.Count("turn "), static_cast<size_t>(c.turns));
        // Checked before any indexing: the lines up to c.turns + 1 are read below.
        ASSERT_EQ(run.lines.size(), static_cast<size_t>(c.turns) + 2);
        for (int i = 0; i < c.turns; ++i) {
            const auto f = Fields(run.lines[i]);
            ASSERT_FALSE(f.empty()) << run.lines[i];
            EXPECT_EQ(f.at("turn"), std::to_string(i + 1));
            // Side 0 opens and the sides alternate, so turn 15, at index 14, belongs to side 0.
            EXPECT_EQ(f.at("side"), std::to_string(i % 2));
            // rfind from position 0 can match only at the start, so this requires the line of play
            // to begin with the best turn.
            EXPECT_EQ(f.at("pv").rfind(f.at("best"), 0), 0u) << run.lines[i];
        }
        const auto f = Fields(run.lines[c.turn - 1]);
        EXPECT_EQ(f.at("side"), c.side);
        EXPECT_EQ(f.at("played"), c.played);
        EXPECT_EQ(f.at("best"), c.best);
        EXPECT_EQ(f.at("best_score"), c.bestScore);
        EXPECT_EQ(f.at("class"), "blunder");
        EXPECT_GE(std::stod(f.at("loss")), 0.2);
        EXPECT_EQ(run.lines[c.turns].rfind("summary side 0 accuracy ", 0), 0u);
        EXPECT_EQ(run.lines[c.turns + 1].rfind("summary side 1 accuracy ", 0), 0u);
        // Picks the summary of the side that blundered: with 15 turns and side "0" it is index 15,
        // with side "1" it would be 16. That summary must not report zero blunders.
        EXPECT_EQ(run.lines[c.turns + c.side[0] - '0'].find(" blunders 0 "), std::string::npos);
    }
}

TEST_F(CliReview, MasterAgainstItselfMakesNoBlunderAndMatesScoreAsMates) {
    const CliRun even = Review(DATA + "master_against_master.rpl --nodes 20000");
    ASSERT_EQ(even.status, 0) << even.error;
    EXPECT_EQ(even.Count("turn "), 40u);
    // The summaries are scanned too, but their " blunders " field does not match " class blunder
    // ".
    for (const std::string& line : even.lines)
        EXPECT_EQ(line.find(" class blunder "), std::string::npos) << line;
    EXPECT_NE(even.lines[40].find(" blunders 0 "), std::string::npos);
    EXPECT_NE(even.lines[41].find(" blunders 0 "), std::string::npos);

    // The game's last turn mates: played and best alike score "mate 1", the loser's turn
    // before it is mated in one.
    const CliRun mate = Review(DATA + "ends_in_mate.rpl --nodes 5000");
    ASSERT_EQ(mate.status, 0) << mate.error;
    ASSERT_EQ(mate.Count("turn "), 177u);
    const auto last = Fields(mate.lines[176]);
    EXPECT_EQ(last.at("score"), "mate 1");
    EXPECT_EQ(last.at("best_score"), "mate 1");
    EXPECT_EQ(last.at("class"), "best");
    // Turn 176 is the loser's, and its score is negative because it is given from the mover's
    // view.
    EXPECT_EQ(Fields(mate.lines[175]).at("score"), "mate -1");
}

TEST_F(CliReview, ANodeBudgetGivesTheSameReviewEveryRun) {
    const CliRun first = Review(DATA + "piece_given_away.rpl --nodes 3000");
    const CliRun second = Review(DATA + "piece_given_away.rpl --nodes 3000 --threads 1");
    ASSERT_EQ(first.status, 0) << first.error;
    ASSERT_EQ(second.status, 0) << second.error;
    // Whole lines are compared, so the default thread count and an explicit single thread must
    // agree on scores and notation as well as on classes.
    EXPECT_EQ(first.lines, second.lines);
    // Four threads review every turn too.
    const CliRun threads = Review(DATA + "piece_given_away.rpl --nodes 3000 --threads 4");
    ASSERT_EQ(threads.status, 0) << threads.error;
    // With four threads only the number of lines is held equal; scores may differ from the
    // single-threaded run.
    EXPECT_EQ(threads.lines.size(), first.lines.size());
    EXPECT_EQ(threads.Count("turn "), first.Count("turn "));
    EXPECT_EQ(Review(DATA + "piece_given_away.rpl --threads 65").status, 2);
}

TEST_F(CliReview, BadFilesAndArgumentsAreRefused) {
    std::ifstream in(DATA + "piece_given_away.rpl");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last turn (line 70) replaced by a move from an empty square.
    const std::string illegal = text.substr(0, text.rfind("0 7 7 1 0")) + "1 4 4 5 4 0\n";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(dir / "illegal.rpl") << illegal;
    std::ofstream(dir / "header.rpl") << "8 1 x\n";
    struct Case {
        std::string args, error;
    };
    // File errors are recognised by name, with the line number where a line is at fault; argument
    // errors by the option or operand they mention.
    const std::vector<Case> cases{
        {DATA + "missing.rpl", "missing.rpl"},
        {(dir / "header.rpl").string(), "header.rpl:1:"},
        {(dir / "illegal.rpl").string(), "illegal.rpl:70:"},
        {DATA + "piece_given_away.rpl --nodes 0", "--nodes"},
        {DATA + "piece_given_away.rpl --nodes 100 --movetime 100", "--movetime"},
        {"", "REPLAY"},
    };
    for (const Case& c : cases) {
        const CliRun run = Review(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.error.find(c.error), std::string::npos) << c.args << ": " << run.error;
        EXPECT_EQ(run.Count("turn "), 0u) << c.args;
    }
}

}  // namespace
}  // namespace stackmate
