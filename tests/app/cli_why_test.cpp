// End-to-end runs of `stackmate-cli why` on hand-made positions under the authored tables: one
// or more per reason, in both forms of the rules where the reason exists in both.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::string DATA = STACKMATE_TEST_DATA_DIR;
// Twelve counts, one per kind from number 1 upwards: the n-th count belongs to kind n, as in
// SOME_RESERVE, where the 2 in seventh place is two knights (kind 7). The king is kind 0 and has
// no count here, so "drop KING" ends in reserve-empty.
const std::string NO_RESERVE = "0 0 0 0 0 0 0 0 0 0 0 0";
// Kept reserve counts (PAWN .. GENERAL): pawns, a fortress, spies and knights.
const std::string SOME_RESERVE = "3 1 2 0 0 0 2 0 0 0 0 0";
// The kings of most cases: White's on E1 (0, 4), Black's on E9 (8, 4).
const std::string KINGS = "0 0 0 4 0|0 1 8 4 0";

// Write turns a compact position string into a file in `dir`, and Run hands that file's path to
// the program. GoogleTest builds a new fixture object for each test, so the folder and the file
// counter start afresh and tests share no positions.
class CliWhy : public ::testing::Test {
  protected:
    // The subcommand is part of `args`, because the tests compare the answers of `why` with those
    // of `legal`.
    test::ProgramRun Run(const std::string& args) {
        return test::RunProgram(std::string(STACKMATE_CLI) + " " + args, dir.Path());
    }
    // A position of side `side` to move with the piece lines of `pieces` ("|" between lines)
    // and the kept reserves.
    std::string Write(const std::string& pieces, int side = 0,
                      const std::string& keep0 = NO_RESERVE,
                      const std::string& keep1 = NO_RESERVE) {
        std::vector<std::string> lines;
        // The bound is `<=` so that text ending in a bar still yields a last, empty line. That
        // line would be counted in the header, so callers put bars only between pieces, as in
        // KINGS + "|1 0 1 4 0".
        for (size_t start = 0; start <= pieces.size();) {
            const size_t bar = pieces.find('|', start);
            // In KINGS the bar is at index 9, so the first line is substr(0, 9) and the next
            // search starts at 10. With no bar left, npos as the length takes the rest of the
            // text.
            lines.push_back(pieces.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // The counter gives a new name per call (p1.pzl, p2.pzl), so several positions can exist
        // side by side. The bad-input test relies on this: it writes more than one file before its
        // first run.
        std::string name = std::to_string(++files);
        name.insert(0, 1, 'p');
        name += ".pzl";
        std::ofstream out(dir / name);
        // The header's piece count comes from the split lines, so it can't drift from the pieces
        // that follow: KINGS gives "2 0" for side 0. The two reserve lines come next, side 0
        // first.
        out << lines.size() << " " << side << "\n" << keep0 << "\n" << keep1 << "\n";
        for (const std::string& line : lines)
            out << line << "\n";
        // The stream is flushed and closed by its destructor as the function returns, so the file
        // is complete before a caller can start the program on it.
        return (dir / name).string();
    }

    test::TempDir dir;
    int files = 0;
};

// An aggregate whose later fields have defaults, so a row can stop after `expected`. Fields are
// filled by position: a row that needs a reserve must also spell out forms, options and side,
// which is why many rows carry {"copy", "live"}, "", 0 before SOME_RESERVE.
struct Case {
    std::string what;
    std::string pieces;  // "type owner x y tier" lines separated by "|"
    std::string turn;
    std::string expected;
    // The forms in which `expected` must hold. Where the two forms disagree on a position, it
    // appears as two rows with one form each.
    std::vector<std::string> forms = {"copy", "live"};
    std::string options = "";
    int side = 0;
    // Written as the reserve of both sides.
    std::string keep0 = NO_RESERVE;
};

// A refusal is printed as "illegal", the reason, and then, where pieces are involved, "by KIND X Y
// TIER" for each of them; a full tower is given with "at" and its top square. Both checking pieces
// are expected when there are two, in the order shown.
TEST_F(CliWhy, NamesEveryReasonWithThePiecesAndSquaresItInvolves) {
    // A black cannon on top of a tower of three reaches along its file or rank to the edge.
    const std::string cannonOnC9 = "1 1 8 2 0|1 1 8 2 1|5 1 8 2 2";
    // Squares are rank then file, so this cannon stands on 5 4 at tier 2 and looks down file 4 at
    // a king on 0 4. The squares 1 4 to 4 4 lie between them, and a drop there blocks the check.
    const std::string checkOnFileE = "1 1 5 4 0|1 1 5 4 1|5 1 5 4 2";
    // Neighbouring rows often keep the position and change one thing, so the changed answer can be
    // put down to it. With checkOnFileE, a pawn on 1 0 does not answer the check, one on 4 4 does
    // but lies outside the first three ranks, and one on 2 4 is legal. Without a check, the second
    // row allows a pawn as far out as 3 3.
    const std::vector<Case> cases{
        {"a legal move", KINGS, "move 0 4 1 4", "legal"},
        {"a legal drop", KINGS, "drop PAWN 3 3", "legal", {"copy", "live"}, "", 0, SOME_RESERVE},
        {"the other side's piece", KINGS, "move 8 4 7 4", "illegal not-your-turn"},
        {"a mated side: the white king in the corner, both ranks swept by cannons",
         "0 0 0 0 0|0 1 8 4 0|1 1 0 8 0|1 1 0 8 1|5 1 0 8 2|1 1 1 8 0|1 1 1 8 1|5 1 1 8 2",
         "move 0 0 1 0", "illegal game-over"},
        {"an empty square", KINGS, "move 4 4 5 4", "illegal no-piece"},
        {"two squares for a king", KINGS, "move 0 4 2 4", "illegal out-of-reach"},
        {"a cannon's ray stopped by its own pawn", KINGS + "|5 0 3 0 0|1 0 4 0 0", "move 3 0 5 0",
         "illegal blocked by PAWN 4 0 0"},
        {"a knight's leap onto the enemy king", KINGS + "|7 0 6 3 0", "move 6 3 8 4",
         "illegal onto-king by KING 8 4 0"},
        {"a drop onto a king",
         KINGS,
         "drop PAWN 8 4",
         "illegal onto-king by KING 8 4 0",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a pawn onto its own tower of three", KINGS + "|1 0 0 3 0|1 0 1 3 0|1 0 1 3 1|10 0 1 3 2",
         "move 0 3 1 3", "illegal tower-full at 1 3 2"},
        {"a fortress onto its own pawn", KINGS + "|2 0 2 2 0|1 0 3 2 0", "move 2 2 3 2",
         "illegal fortress-not-on-ground by PAWN 3 2 0"},
        {"a fortress dropped on a pawn",
         KINGS + "|1 0 3 2 0",
         "drop FORTRESS 3 2",
         "illegal fortress-not-on-ground by PAWN 3 2 0",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a king onto its own pawn in format 0", KINGS + "|1 0 1 4 0", "move 0 4 1 4",
         "illegal king-not-on-ground by PAWN 1 4 0"},
        {"the same in format 2, where the king stacks",
         KINGS + "|1 0 1 4 0",
         "move 0 4 1 4",
         "legal",
         {"copy", "live"},
         "--format 2"},
        {"a drop in format 1",
         "0 0 0 4 0|0 1 7 4 0",
         "drop PAWN 2 2",
         "illegal no-drops",
         {"copy", "live"},
         "--format 1"},
        {"a kind the reserve has none of",
         KINGS,
         "drop SAMURAI 2 2",
         "illegal reserve-empty",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a king from the reserve",
         KINGS,
         "drop KING 2 2",
         "illegal reserve-empty",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"format 2 drops stay on the own six ranks",
         KINGS,
         "drop PAWN 6 0",
         "illegal drop-zone",
         {"copy", "live"},
         "--format 2",
         0,
         SOME_RESERVE},
        {"a pawn dropped onto a tower with an own pawn in format 2",
         KINGS + "|1 0 2 2 0",
         "drop PAWN 2 2",
         "illegal pawn-on-own-pawn by PAWN 2 2 0",
         {"copy", "live"},
         "--format 2",
         0,
         SOME_RESERVE},
        {"a drop onto an enemy pawn in format 0",
         KINGS + "|1 1 4 2 0",
         "drop SPY 4 2",
         "illegal onto-enemy by PAWN 4 2 0",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"the same in format 2, which stacks it",
         KINGS + "|1 1 4 2 0",
         "drop SPY 4 2",
         "legal",
         {"copy", "live"},
         "--format 2",
         0,
         SOME_RESERVE},
        {"a board copy's free drop on the home rows that would check",
         "0 0 0 4 0|0 1 4 4 0",
         "drop KNIGHT 2 3",
         "illegal drop-gives-check by KING 4 4 0",
         {"copy"},
         "",
         0,
         SOME_RESERVE},
        {"the live table allows it",
         "0 0 0 4 0|0 1 4 4 0",
         "drop KNIGHT 2 3",
         "legal",
         {"live"},
         "",
         0,
         SOME_RESERVE},
        {"a placement that would check",
         "0 0 0 4 0|0 1 4 4 0",
         "drop KNIGHT 2 3",
         "illegal drop-gives-check by KING 4 4 0",
         {"copy", "live"},
         "--place",
         0,
         SOME_RESERVE},
        {"a knight shielding its king from the cannon on C9",
         "0 0 0 2 0|0 1 8 4 0|7 0 3 2 0|" + cannonOnC9, "move 3 2 5 3",
         "illegal pinned by CANNON 8 2 2"},
        {"the pinned knight taking nothing off the line",
         "0 0 0 2 0|0 1 8 4 0|7 0 3 2 0|" + cannonOnC9, "move 3 2 1 3",
         "illegal pinned by CANNON 8 2 2"},
        {"a king stepping into a cannon's file", KINGS + "|1 1 8 3 0|1 1 8 3 1|5 1 8 3 2",
         "move 0 4 0 3", "illegal king-attacked by CANNON 8 3 2"},
        {"a king stepping back along the ray that checks it", "0 0 1 4 0|0 1 8 0 0|" + checkOnFileE,
         "move 1 4 0 4", "illegal king-attacked by CANNON 5 4 2"},
        {"a knight move that leaves the check", "0 0 0 4 0|0 1 8 0 0|7 0 2 0 0|" + checkOnFileE,
         "move 2 0 4 1", "illegal check-not-answered by CANNON 5 4 2"},
        {"a drop off the check line",
         "0 0 0 4 0|0 1 8 0 0|" + checkOnFileE,
         "drop PAWN 1 0",
         "illegal check-not-answered by CANNON 5 4 2",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a drop on the check line beyond the first three ranks",
         "0 0 0 4 0|0 1 8 0 0|" + checkOnFileE,
         "drop PAWN 4 4",
         "illegal drop-zone",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a drop on the check line within them",
         "0 0 0 4 0|0 1 8 0 0|" + checkOnFileE,
         "drop PAWN 2 4",
         "legal",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a drop against two checks",
         "0 0 0 4 0|0 1 8 0 0|7 1 2 3 0|" + checkOnFileE,
         "drop PAWN 1 4",
         "illegal check-not-answered by KNIGHT 2 3 0 by CANNON 5 4 2",
         {"copy", "live"},
         "",
         0,
         SOME_RESERVE},
        {"a pawn stepping off a black samurai that would then reach the white king",
         KINGS + "|8 1 1 4 0|1 0 1 4 1",
         "move 1 4 2 4",
         "illegal piece-below by SAMURAI 1 4 0",
         {"live"}},
        {"the board copy knows no such rule",
         KINGS + "|8 1 1 4 0|1 0 1 4 1",
         "move 1 4 2 4",
         "legal",
         {"copy"}},
        {"a move in the placement phase",
         KINGS,
         "move 0 4 1 4",
         "illegal placement",
         {"copy", "live"},
         "--place"},
        {"a placement off the home rows",
         KINGS,
         "drop PAWN 4 4",
         "illegal placement",
         {"copy", "live"},
         "--place",
         0,
         SOME_RESERVE},
        {"a placement on them",
         KINGS,
         "drop PAWN 2 4",
         "legal",
         {"copy", "live"},
         "--place",
         0,
         SOME_RESERVE},
    };
    for (const Case& c : cases) {
        // Written once per case, so both forms judge the same file.
        const std::string file = Write(c.pieces, c.side, c.keep0, c.keep0);
        for (const std::string& form : c.forms) {
            const test::ProgramRun run =
                Run("why " + file + " " + c.turn + " --form " + form + " " + c.options);
            // An illegal turn is still a successful answer, so the status is 0 for both verdicts.
            // Status 2 is kept for input that can't be read as a turn or a position.
            EXPECT_EQ(run.status, 0) << c.what << " (" << form << "): " << run.error;
            // The whole output is compared, so an extra line fails as surely as a wrong reason.
            EXPECT_EQ(run.lines, std::vector<std::string>{c.expected})
                << c.what << " (" << form << ")";
        }
    }
}

TEST_F(CliWhy, TwentySixPiecesStopTheDropsAndCompleteThePlacement) {
    // White's king and 25 more pieces of its set on ranks 1 to 3.
    const std::vector<int> kinds{1,  1,  1,  1,  1,  1,  1, 1, 1, 1, 10, 10, 10,
                                 10, 10, 11, 11, 11, 11, 8, 8, 9, 9, 7,  7};
    std::string pieces = "0 0 0 4 0|0 1 8 4 0";
    // Serves as the index into `kinds` and as the count of pieces placed. The loops put 8 pieces
    // on rank 0 (the king has 0 4), 9 on rank 1 and 8 on rank 2, which leaves 2 8 empty.
    size_t placed = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 9; ++y)
            if (!(x == 0 && y == 4) && placed < kinds.size())
                pieces += '|' + std::to_string(kinds[placed++]) + " 0 " + std::to_string(x) + ' ' +
                          std::to_string(y) + " 0";
    // 25 pieces and the king make the 26 the test is about; with one fewer, the expected reasons
    // would not be due.
    ASSERT_EQ(placed, 25u);
    const std::string file = Write(pieces, 0, SOME_RESERVE);
    for (const std::string form : {"copy", "live"}) {
        // The reserve still holds two spies and 4 4 is empty, so neither the stock nor the square
        // can be the cause of the refusal.
        EXPECT_EQ(Run("why " + file + " drop SPY 4 4 --form " + form).lines,
                  std::vector<std::string>{"illegal piece-limit"})
            << form;
        // The case table accepts a placement on 2 4 when just the kings are on the board; here the
        // same square is refused.
        EXPECT_EQ(Run("why " + file + " drop SPY 2 4 --place --form " + form).lines,
                  std::vector<std::string>{"illegal placement"})
            << form;
    }
}

// Checks two commands against each other: turns that `legal` prints are fed back to `why`, so the
// two can't drift apart unnoticed.
TEST_F(CliWhy, SaysLegalForExactlyTheTurnsLegalLists) {
    // Every listed turn of a position with a check, pins and drops is legal for `why`, in both
    // forms; a sample of the others is not.
    const std::string file =
        DATA + "/positions/stride_check.pzl --patterns " + DATA + "/patterns/edge.txt";
    for (const std::string form : {"copy", "live"}) {
        // `file` carries its --patterns option along, so both commands work from the same pattern
        // table.
        const test::ProgramRun legal = Run("legal " + file + " --form " + form);
        ASSERT_EQ(legal.status, 0) << legal.error;
        size_t moves = 0;
        for (const std::string& line : legal.lines) {
            std::vector<std::string> w;
            // Splits at single spaces; `j` is the end of the current word, and the last word ends
            // at the line's end.
            for (size_t i = 0, j; i < line.size(); i = j + 1) {
                j = line.find(' ', i);
                if (j == std::string::npos) j = line.size();
                w.push_back(line.substr(i, j - i));
            }
            std::string turn;
            // Leaves out the tiers in words 3 and 6: "move 8 4 0 7 4 0" becomes "move 8 4 7 4".
            if (w[0] == "move") turn = "move " + w[1] + " " + w[2] + " " + w[4] + " " + w[5];
            if (w[0] == "drop") turn = "drop " + w[1] + " " + w[2] + " " + w[3];
            // Lines that are neither a move nor a drop are passed over and not counted.
            if (turn.empty()) continue;
            ++moves;
            const test::ProgramRun why = Run("why " + file + " " + turn + " --form " + form);
            EXPECT_EQ(why.lines, std::vector<std::string>{"legal"}) << turn << " " << form;
            // The line as `legal` prints it, tiers and all, reads the same.
            const test::ProgramRun same = Run("why " + file + " " + line + " --form " + form);
            EXPECT_EQ(same.lines, std::vector<std::string>{"legal"}) << line << " " << form;
        }
        // Without this, an empty list would let the loop above pass without checking a turn.
        EXPECT_GT(moves, 3u);
        for (const std::string turn : {"move 8 4 8 4", "move 8 4 6 4", "drop PAWN 0 8"}) {
            const test::ProgramRun why = Run("why " + file + " " + turn + " --form " + form);
            ASSERT_EQ(why.lines.size(), 1u) << turn;
            // rfind with position 0 tests for a prefix, so the reason itself is left open here.
            EXPECT_EQ(why.lines[0].rfind("illegal ", 0), 0u) << turn << ": " << why.lines[0];
        }
    }
}

// Bad input differs from an illegal turn: status 2, nothing on standard output and a message on
// standard error.
TEST_F(CliWhy, RefusesABadTurnOrPositionWithStatusTwo) {
    const std::string file = Write(KINGS);
    // `message` need only be part of the error. The board size follows the format: 8 4 is on the 9
    // by 9 board but off the 8 by 8 one of format 1, whose ranks end at 7.
    const struct {
        std::string args, message;
    } cases[] = {
        {file + " move 0 4 1", "the turn must be \"move FX FY TX TY\" or \"drop KIND X Y\""},
        {file + " hop 0 4 1 4", "the turn must be"},
        {file + " move 0 4 9 4", "the square 9 4 is off the 9 by 9 board"},
        {Write("0 0 0 4 0|0 1 7 4 0") + " move 0 4 8 4 --format 1",
         "the square 8 4 is off the 8 by 8 board"},
        {file + " move 0 x 1 4", "\"0 x\" is not a square"},
        {file + " drop WIZARD 2 2", "\"WIZARD\" is not a kind of piece"},
        {file + " drop 14 2 2", "\"14\" is not a kind of piece"},
        {file + " move 0 4 3 1 4 0", "\"3\" is not a tier (0 to 2)"},
        {(dir / "missing.pzl").string() + " move 0 4 1 4", "missing.pzl"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = Run("why " + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_TRUE(run.lines.empty()) << c.args;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.args << ": " << run.error;
    }
    // A kind may be given by its number, as the position lines write it.
    EXPECT_EQ(Run("why " + Write(KINGS, 0, SOME_RESERVE) + " drop 1 3 3").lines,
              std::vector<std::string>{"legal"});
}

}  // namespace
}  // namespace stackmate
