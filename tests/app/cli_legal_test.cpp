// End-to-end runs of `stackmate-cli legal` on puzzle-format positions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::string DATA = STACKMATE_TEST_DATA_DIR;
const std::string EDGE = "--patterns " + DATA + "/patterns/edge.txt";
const std::string NO_RESERVE = "0 0 0 0 0 0 0 0 0 0 0 0";

using CliRun = test::ProgramRun;

class CliLegal : public ::testing::Test {
  protected:
    CliRun Legal(const std::string& args, const std::string& output = "") {
        return test::RunProgram(std::string(STACKMATE_CLI) + " legal " + args, dir.Path(), output);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // A position of the given piece lines with empty reserves.
    std::string Position(const std::vector<std::string>& pieces, const std::string& keep0 = "") {
        std::string text = std::to_string(pieces.size()) + " 0\n" +
                           (keep0.empty() ? NO_RESERVE : keep0) + "\n" + NO_RESERVE;
        for (const std::string& p : pieces)
            text += "\n" + p;
        return text + "\n";
    }

    test::TempDir dir;
};

TEST_F(CliLegal, ListsMovesAndDropsSortedAndOnce) {
    const CliRun run = Legal(DATA + "/positions/basic.pzl " + EDGE);
    ASSERT_EQ(run.status, 0) << run.error;

    // The samurai on tier 1 reaches (2, 3) twice (its ray and a leap); the king avoids (1, 3),
    // which the enemy pawn attacks; a capture lands on the captured piece's tier.
    std::vector<std::string> expected{"move 0 4 0 0 3 0", "move 0 4 0 0 5 0", "move 0 4 0 1 4 0",
                                      "move 0 4 0 1 5 0", "move 2 2 1 2 0 0", "move 2 2 1 2 1 0",
                                      "move 2 2 1 2 3 0"};
    // The one spy of the reserve may drop anywhere but on a king or the enemy pawn, on top of
    // the own tower of two.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if ((x == 0 && y == 4) || (x == 8 && y == 4) || (x == 2 && y == 3)) continue;
            expected.push_back("drop SPY " + std::to_string(x) + " " + std::to_string(y) +
                               (x == 2 && y == 2 ? " 2" : " 0"));
        }
    std::sort(expected.begin(), expected.end());
    expected.push_back("check 0");
    expected.push_back("total " + std::to_string(expected.size() - 1));
    EXPECT_EQ(run.lines, expected);
}

TEST_F(CliLegal, CheckAlongAStrideRayIsBlockedOnTheRayOnly) {
    // Side 1's king on (8, 4) is checked by a ray of (2, 1) strides from (0, 0); the drop zone
    // holds one square of it, and the samurai blocks on (6, 3) after crossing (6, 4).
    // The ray is the tier-0 pattern the table gives the lieutenant general.
    std::ifstream edge(DATA + "/patterns/edge.txt");
    std::stringstream table;
    table << edge.rdbuf();
    std::string patterns = table.str();
    const std::string empty = "LIEUTENANT_GENERAL 0 0\n";
    patterns.replace(patterns.find(empty), empty.size(), "LIEUTENANT_GENERAL 0 0 2,1,3\n");
    const std::string stride = Write("stride.txt", patterns);
    const CliRun run = Legal(DATA + "/positions/stride_check.pzl --patterns " + stride);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"drop PAWN 6 3 0", "move 6 5 0 6 3 0", "move 8 4 0 7 3 0",
                                        "move 8 4 0 7 4 0", "move 8 4 0 7 5 0", "move 8 4 0 8 3 0",
                                        "move 8 4 0 8 5 0", "check 1", "total 7"}));
}

TEST_F(CliLegal, RevisedFormatDropsBelowRankSixAndOntoLoneEnemies) {
    const CliRun run = Legal(DATA + "/positions/revised_drops.pzl --format 2 " + EDGE);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.Count("drop "), 6u * 9u - 1u);
    EXPECT_TRUE(run.Has("drop SPY 3 3 1"));
    EXPECT_TRUE(run.Has("drop SPY 5 8 0"));
    EXPECT_FALSE(run.Has("drop SPY 6 0 0"));
    EXPECT_EQ(run.lines.back(), "total 58");
    // The same position in format 0: the whole board, never onto the enemy spy.
    const CliRun base = Legal(DATA + "/positions/revised_drops.pzl " + EDGE);
    EXPECT_TRUE(base.Has("drop SPY 6 0 0"));
    EXPECT_FALSE(base.Has("drop SPY 3 3 1"));
}

TEST_F(CliLegal, NoDropOnceTwentySixPiecesStand) {
    for (const int pawns : {24, 25}) {
        std::vector<std::string> pieces{"0 0 0 0 0", "0 1 8 4 0"};
        for (int i = 0; i < pawns; ++i)
            pieces.push_back("1 0 " + std::to_string((i + 1) / 9) + " " +
                             std::to_string((i + 1) % 9) + " 0");
        const std::string file = Write("full.pzl", Position(pieces, "5 5 5 5 5 5 5 5 5 5 5 5"));
        const CliRun run = Legal(file + " " + EDGE);
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.Count("drop ") > 0, pawns + 1 < 26) << pawns;
        EXPECT_GT(run.Count("move "), 0u);
    }
}

TEST_F(CliLegal, ThePlacementPhaseListsPlacementsOnTheHomeRowsOnly) {
    // The spy of side 0's reserve goes on any of its home rows' squares but the king's and the
    // enemy pawn's, on top of the own tower of two; nothing moves yet. Both forms agree.
    std::vector<std::string> copy;
    for (const std::string form : {"copy", "live"}) {
        const CliRun run = Legal(DATA + "/positions/basic.pzl --place --form " + form + " " + EDGE);
        ASSERT_EQ(run.status, 0) << form << run.error;
        EXPECT_EQ(run.Count("move "), 0u) << form;
        EXPECT_EQ(run.Count("drop SPY "), 25u) << form;
        for (const std::string& line : run.lines) {
            if (line.rfind("drop ", 0) == 0) {
                EXPECT_LE(line[9] - '0', 2) << form << ": " << line;
            }
        }
        EXPECT_TRUE(run.Has("drop SPY 2 2 2")) << form;
        EXPECT_FALSE(run.Has("drop SPY 0 4 0")) << form;
        if (copy.empty())
            copy = run.lines;
        else
            EXPECT_EQ(run.lines, copy);
    }
}

TEST_F(CliLegal, RefusesBadPositionsNamingTheLine) {
    const std::string kings = "0 0 0 4 0\n0 1 8 4 0\n";
    const std::string reserves = NO_RESERVE + "\n" + NO_RESERVE + "\n";
    const std::string head = "3 0\n" + reserves;
    struct Case {
        std::string text, args, message;  // the message after "FILE:"
    };
    // Lines are numbered from 1, as an editor shows them.
    const std::vector<Case> cases{
        {head + kings + "1 0 2 2 1\n", "", "6: tier 1 at (2, 2) but the tower there is 0 high"},
        {"4 0\n" + reserves + kings + "1 0 2 2 0\n1 0 2 2 0\n", "", "7: tier 0 at (2, 2)"},
        {head + kings + "1 0 9 2 0\n", "", "6: square (9, 2) is off the 9x9 board"},
        {head + "0 0 0 4 0\n0 1 7 4 0\n1 0 8 2 0\n", "--format 1", "6: square (8, 2) is off"},
        {head + kings + "1 0 2 2 3\n", "", "6: tier 3 is outside 0..2"},
        {head + kings + "1 0 2 2\n", "", "6: expected \"type owner x y tier\", found 4 fields"},
        {head + kings + "1 0 x 2 0\n", "", "6: not an integer: 'x'"},
        {head + kings + "1 0 \x01\x7f 2 0\n", "", "6: not an integer: '\\x01\\x7f'"},
        {head + kings + "14 0 2 2 0\n", "", "6: unknown piece type 14"},
        {head + kings + "0 0 2 2 0\n", "", " side 0 has 2 kings"},
        {head + "0 0 0 4 0\n1 1 8 4 0\n1 0 2 2 0\n", "", " side 1 has 0 kings"},
        {"2 0\n0 0 0\n" + NO_RESERVE + "\n" + kings, "", "2: expected 12 reserve counts"},
        {"2\n" + reserves + kings, "", "1: expected \"count side [mode [format]]\""},
        // Impossible positions.
        {head + kings + "1 0 0 4 1\n", "", "6: a PAWN stacked on the KING at (0, 4)"},
        {"4 0\n" + reserves + kings + "1 0 2 2 0\n2 0 2 2 1\n", "",
         "7: a FORTRESS on tier 1 (it stands on tier 0 only)"},
        {head + kings + "13 0 5 5 0\n", "",
         "6: a PROMOTED_PAWN on a 9x9 board (pawns are promoted only on 8x8)"},
        {"2 0 1\n" + reserves + kings, "", "1: unknown mode 1"},
        {"300 0\n" + reserves + kings, "", "1: piece count 300 is outside 0..243"},
        // More pieces announced than the file has: which piece line is missing, also when the
        // file ends with a line feed.
        {"4 0\n" + reserves + kings + "1 0 2 2 0\n", "",
         "1: the count announces 4 piece lines but the file ends before piece line 4 (line 7)"},
    };
    for (const Case& c : cases) {
        const std::string file = Write("bad.pzl", c.text);
        const CliRun run = Legal(file + " " + EDGE + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_NE(run.error.find(file + ":" + c.message), std::string::npos) << c.text << run.error;
        EXPECT_TRUE(run.lines.empty()) << c.text;
    }
}

TEST_F(CliLegal, AcceptsAByteOrderMarkAndTakesTheHeadersSide) {
    // Side 1 is the header's side; --side overrides it. A byte-order mark before the header and
    // carriage returns are accepted; a promoted pawn stands on the 8x8 board.
    const std::string text =
        "\xEF\xBB\xBF"
        "3 1 2\r\n" +
        NO_RESERVE + "\r\n" + NO_RESERVE + "\r\n0 0 0 4 0\r\n0 1 7 4 0\r\n13 0 3 3 0\r\n";
    const std::string file = Write("bom.pzl", text);
    const CliRun header = Legal(file + " --format 1 " + EDGE);
    ASSERT_EQ(header.status, 0) << header.error;
    EXPECT_TRUE(header.Has("move 7 4 0 6 4 0"));
    EXPECT_FALSE(header.Has("move 0 4 0 1 4 0"));
    const CliRun forced = Legal(file + " --format 1 --side 0 " + EDGE);
    ASSERT_EQ(forced.status, 0) << forced.error;
    EXPECT_TRUE(forced.Has("move 0 4 0 1 4 0"));
    for (const std::string form : {"copy", "live"}) {
        const CliRun run = Legal(file + " --format 1 --form " + form + " " + EDGE);
        EXPECT_EQ(run.lines, header.lines) << form;
    }
}

TEST_F(CliLegal, AKingOnATowerIsAPossiblePosition) {
    // The revised rules let a king climb a tower, so a king on tier 1 is not refused; it steps
    // down from the tower in both forms.
    const std::string file =
        Write("climbed.pzl", Position({"1 0 4 4 0", "0 0 4 4 1", "0 1 8 4 0"}));
    for (const std::string form : {"copy", "live"}) {
        const CliRun run = Legal(file + " --format 2 --form " + form + " " + EDGE);
        ASSERT_EQ(run.status, 0) << form << run.error;
        EXPECT_TRUE(run.Has("move 4 4 1 3 4 0")) << form;
    }
}

TEST_F(CliLegal, RefusesBadArgumentsFilesAndTables) {
    const std::string basic = DATA + "/positions/basic.pzl";
    EXPECT_EQ(Legal((dir / "missing.pzl").string()).status, 2);
    EXPECT_EQ(Legal(basic + " --format 3").status, 2);
    EXPECT_EQ(Legal(basic + " --side 2").status, 2);
    EXPECT_EQ(Legal(basic + " --form board").status, 2);
    const std::string table = Write("broken.txt", "KING 0 0 1,0\n");
    const CliRun run = Legal(basic + " --patterns " + table);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error.find("broken.txt"), std::string::npos) << run.error;
    // The game's own tables load; the 8x8 board of format 1 ends at rank 7.
    const std::string small = Write("small.pzl", Position({"0 0 0 4 0", "0 1 7 4 0"}));
    for (const std::string format : {"0", "1", "2"}) {
        const CliRun ok = Legal(small + " --format " + format);
        EXPECT_EQ(ok.status, 0) << format << ok.error;
        EXPECT_EQ(ok.Has("move 0 4 0 1 4 0"), true) << format;
    }
}

TEST_F(CliLegal, LiveFormAgreesWithTheCopyFormExceptWhereTheLiveRulesDiffer) {
    // Where nothing differs, both forms list the same turns.
    const std::string basic = DATA + "/positions/basic.pzl " + EDGE;
    const CliRun copy = Legal(basic + " --form copy");
    const CliRun live = Legal(basic + " --form live");
    ASSERT_EQ(live.status, 0) << live.error;
    EXPECT_EQ(copy.lines, live.lines);

    // In free moves the board copy drops no piece where it would attack the enemy king from the
    // home rows; the live form has no such removal. A pawn on (2, 4) would attack the king on
    // (3, 4) with the game's own patterns.
    const std::string near =
        Write("near.pzl", Position({"0 0 0 0 0", "0 1 3 4 0"}, "1 0 0 0 0 0 0 0 0 0 0 0"));
    const CliRun nearCopy = Legal(near + " --form copy");
    const CliRun nearLive = Legal(near + " --form live");
    ASSERT_EQ(nearLive.status, 0) << nearLive.error;
    EXPECT_FALSE(nearCopy.Has("drop PAWN 2 4 0"));
    EXPECT_TRUE(nearLive.Has("drop PAWN 2 4 0"));
    EXPECT_EQ(nearLive.Count("drop"), nearCopy.Count("drop") + 1);
    EXPECT_EQ(nearLive.Count("move"), nearCopy.Count("move"));

    // A negative reserve count keeps none of the kind, like 0.
    const std::string none =
        Write("none.pzl", Position({"0 0 0 0 0", "0 1 3 4 0"}, "-1 0 0 0 0 0 0 0 0 0 0 0"));
    for (const std::string form : {"copy", "live"}) {
        const CliRun run = Legal(none + " --form " + form);
        EXPECT_EQ(run.status, 0) << form << run.error;
        EXPECT_EQ(run.Count("drop"), 0u) << form;
    }
}

// Without --form the live form lists the turns, which is what a player can play: here White's
// samurai on top of two black pawns would uncover a check on its own king by leaving, which the
// live table sees and the board copy does not.
TEST_F(CliLegal, TheLiveFormIsTheDefault) {
    const std::string file = DATA + "/positions/uncovered_check.pzl";
    const CliRun byDefault = Legal(file);
    const CliRun live = Legal(file + " --form live");
    const CliRun copy = Legal(file + " --form copy");
    ASSERT_EQ(byDefault.status, 0) << byDefault.error;
    EXPECT_EQ(byDefault.lines, live.lines);
    EXPECT_EQ(byDefault.lines,
              (std::vector<std::string>{"move 0 4 0 0 3 0", "move 0 4 0 0 5 0", "move 0 4 0 1 4 0",
                                        "move 0 4 0 1 5 0", "check 0", "total 4"}));
    EXPECT_TRUE(copy.Has("total 16"));
    const CliRun help = Legal("--help");
    EXPECT_NE(help.lines.size(), 0u);
    bool named = false;
    for (const std::string& line : help.lines)
        named = named || (line.find("--form") != std::string::npos &&
                          line.find("live (the game's live table, the turns a player can play; "
                                    "default)") != std::string::npos);
    EXPECT_TRUE(named) << "--help says which form is the default";
}

TEST_F(CliLegal, HelpNamesTheCoordinatesAndTheDocumentedExampleIsAPosition) {
    const CliRun help = Legal("--help");
    ASSERT_EQ(help.status, 0);
    std::string text;
    for (const std::string& line : help.lines)
        text += line + "\n";
    EXPECT_NE(text.find("x is the rank"), std::string::npos) << text;
    EXPECT_NE(text.find("y is the file"), std::string::npos) << text;

    // The first example of the file-format page, read as the page says.
    std::ifstream page(DATA + "/../../docs/file-formats.md");
    std::stringstream all;
    all << page.rdbuf();
    const std::string doc = all.str();
    const size_t section = doc.find("## Position");
    ASSERT_NE(section, std::string::npos);
    const size_t open = doc.find("```\n", section) + 4;
    const std::string example = doc.substr(open, doc.find("```", open) - open);
    const CliRun run = Legal(Write("example.pzl", example));
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.Has("check 0"));
}

TEST_F(CliLegal, NoLegalTurnStillPrintsCheckAndTotalInBothForms) {
    // Side 0's king in the corner, every square around it taken or covered by generals (one
    // step along the ranks and files in the edge table): no move, no drop, checked or not.
    const std::vector<std::pair<std::vector<std::string>, std::string>> positions{
        {{"0 0 0 0 0", "0 1 8 8 0", "12 1 1 1 0", "12 1 2 1 0"}, "check 0"},
        {{"0 0 0 0 0", "0 1 8 8 0", "12 1 1 0 0", "12 1 2 0 0", "12 1 1 1 0"}, "check 1"},
    };
    for (const auto& [pieces, check] : positions)
        for (const std::string form : {"copy", "live"}) {
            const CliRun run =
                Legal(Write("stuck.pzl", Position(pieces)) + " --form " + form + " " + EDGE);
            EXPECT_EQ(run.status, 0) << form << run.error;
            EXPECT_EQ(run.lines, (std::vector<std::string>{check, "total 0"})) << form;
        }
}

TEST_F(CliLegal, OutputThatCannotBeWrittenIsAFailure) {
    const std::string basic = DATA + "/positions/basic.pzl " + EDGE;
    for (const std::string form : {"copy", "live"}) {
        const CliRun run = Legal(basic + " --form " + form, "/dev/full");
        EXPECT_EQ(run.status, 1) << form;
        EXPECT_EQ(run.error,
                  "stackmate-cli: cannot write standard output: No space left on device\n");
    }
}

TEST(CliCommands, HelpAndVersionAndTheirFailedWrites) {
    test::TempDir dir;
    for (const std::string args : {"--help", "--version", "legal --help", "battle --help",
                                   "analyse --help", "engine --help", "scores --help", ""}) {
        const std::string command = std::string(STACKMATE_CLI) + " " + args;
        const test::ProgramRun run = test::RunProgram(command, dir.Path());
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_FALSE(run.lines.empty()) << args;
        const test::ProgramRun full = test::RunProgram(command, dir.Path(), "/dev/full");
        EXPECT_EQ(full.status, 1) << args;
        EXPECT_NE(full.error.find("cannot write standard output: No space left on device"),
                  std::string::npos)
            << args << full.error;
    }
}

}  // namespace
}  // namespace stackmate
