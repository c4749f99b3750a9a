// End-to-end runs of `stackmate-cli legal` on puzzle-format positions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::string DATA = STACKMATE_TEST_DATA_DIR;
const std::string EDGE = "--patterns " + DATA + "/patterns/edge.txt";
const std::string NO_RESERVE = "0 0 0 0 0 0 0 0 0 0 0 0";

class CliLegal : public ::testing::Test {
  protected:
    CliRun Legal(const std::string& args) {
        return RunCommand(std::string(STACKMATE_CLI) + " legal " + args, dir.Path());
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
    const CliRun run = Legal(DATA + "/positions/stride_check.pzl --side 1 " + EDGE);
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

TEST_F(CliLegal, RefusesBadPositionsNamingTheLine) {
    const std::string kings = "0 0 0 4 0\n0 1 8 4 0\n";
    const std::string head = "3 0\n" + NO_RESERVE + "\n" + NO_RESERVE + "\n";
    struct Case {
        std::string text, args, fragment;
    };
    const std::vector<Case> cases{
        {head + kings + "1 0 2 2 1\n", "", "line 5"},  // a gap below
        {"4 0\n" + NO_RESERVE + "\n" + NO_RESERVE + "\n" + kings + "1 0 2 2 0\n1 0 2 2 0\n", "",
         "line 6"},                                                            // cell taken
        {head + kings + "1 0 9 2 0\n", "", "line 5"},                          // off the board
        {head + "0 0 0 4 0\n0 1 7 4 0\n1 0 8 2 0\n", "--format 1", "line 5"},  // off 8x8
        {head + kings + "1 0 2 2 3\n", "", "line 5"},                          // tier outside 0..2
        {head + kings + "1 0 2 2\n", "", "line 5"},                            // field count
        {head + kings + "1 0 x 2 0\n", "", "line 5"},                          // not an integer
        {head + kings + "14 0 2 2 0\n", "", "line 5"},                         // no such kind
        {head + kings + "0 0 2 2 0\n", "", "side 0"},                          // two kings
        {head + "0 0 0 4 0\n1 1 8 4 0\n1 0 2 2 0\n", "", "side 1"},            // no king
        {"4 0\n" + NO_RESERVE + "\n" + NO_RESERVE + "\n" + kings + "1 0 2 2 0\n", "", "line 6"},
        {"2 0\n0 0 0\n" + NO_RESERVE + "\n" + kings, "", "line 1"},  // short reserve
        {"2\n" + NO_RESERVE + "\n" + NO_RESERVE + "\n" + kings, "", "line 0"},
    };
    for (const Case& c : cases) {
        const std::string file = Write("bad.pzl", c.text);
        const CliRun run = Legal(file + " " + EDGE + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_NE(run.error.find(c.fragment), std::string::npos) << c.text << run.error;
        EXPECT_TRUE(run.lines.empty()) << c.text;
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
    const CliRun copy = Legal(basic);
    const CliRun live = Legal(basic + " --form live");
    ASSERT_EQ(live.status, 0) << live.error;
    EXPECT_EQ(copy.lines, live.lines);

    // In free moves the board copy drops no piece where it would attack the enemy king from the
    // home rows; the live form has no such removal. A pawn on (2, 4) would attack the king on
    // (3, 4) with the game's own patterns.
    const std::string near =
        Write("near.pzl", Position({"0 0 0 0 0", "0 1 3 4 0"}, "1 0 0 0 0 0 0 0 0 0 0 0"));
    const CliRun nearCopy = Legal(near);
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

TEST(CliCommands, HelpAndVersion) {
    EXPECT_EQ(std::system((std::string(STACKMATE_CLI) + " --help >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((std::string(STACKMATE_CLI) + " --version >/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace stackmate
