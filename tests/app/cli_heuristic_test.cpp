// End-to-end runs of `stackmate-cli heuristic`: the first generation's free-move choice, one
// line per candidate record. The expected lines are worked out by hand from the rules of the
// choice on positions of tests/data/heuristic/, whose pattern table gives a few kinds one or two
// steps and the rest (the kings too) none:
//   PAWN and GENERAL 1,0 · SPY and MAJOR_GENERAL 1,1 1,-1 · SAMURAI 0,1 · LIEUTENANT_GENERAL 0,-1
//   · CANNON a ray 1,0 · FORTRESS, CAPTAIN, MUSKETEER, KNIGHT, ARCHER none.
// White (side 0) moves unless stated; squares are (x, y); "G'" is a candidate's trade grid.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

const std::string DATA = std::string(STACKMATE_TEST_DATA_DIR) + "/heuristic/";
const std::string PATTERNS = " --patterns " + DATA + "patterns.txt";

struct Case {
    const char* position;  // file of tests/data/heuristic/
    const char* options;   // besides the pattern table
    std::vector<std::string> lines;
};

// The worked-out runs. Fields of a record line: safeZones dangerZones attacked enemy protected
// moveType safe verdict rule.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Rule 2. The pawn (4,4) takes a knight (6) that a lieutenant general defends: its
        // square is lost (G' -1) but a piece of 3 or less taking one of 4 or more is accepted;
        // the pawn (6,6) stepping onto (7,6), attacked by the other lieutenant general, is not.
        {"rule02.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 1 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 4 4 5 4 safeZones 2 dangerZones 1 attacked 1 enemy 0 protected 0 "
          "moveType 1 safe 0 verdict accept rule 2",
          "cand 3 move 6 6 7 6 safeZones 2 dangerZones 1 attacked 1 enemy 0 protected 0 "
          "moveType 0 safe 0 verdict reject rule 2",
          "planned move 4 4 5 4"}},
        // Rule 4. The major general (3) may go to (4,5), attacked by a samurai, or to the safe
        // (4,3). The safe move leaves the full tower at (5,6), topped by an archer (8) and
        // attacked by a lieutenant general, at G' 0: it counts 8 against the unsafe move's 3
        // (the mover on an attacked square), so the unsafe move stays.
        {"rule04.pzl",
         "",
         {"cand 1 move 3 4 4 5 safeZones 2 dangerZones 1 attacked 3 enemy 0 protected 8 "
          "moveType 0 safe 0 verdict first rule 0",
          "cand 2 move 3 4 4 3 safeZones 2 dangerZones 1 attacked 8 enemy 0 protected 8 "
          "moveType 0 safe 1 verdict reject rule 4",
          "planned move 3 4 4 5"}},
        // Rule 4 at difficulty 2: every piece counts 1, and the safe move of the same piece is
        // accepted whatever it leaves attacked, becoming a move of type 2.
        {"rule04.pzl",
         " --difficulty 2",
         {"cand 1 move 3 4 4 5 safeZones 2 dangerZones 1 attacked 1 enemy 0 protected 1 "
          "moveType 0 safe 0 verdict first rule 0",
          "cand 2 move 3 4 4 3 safeZones 2 dangerZones 1 attacked 1 enemy 0 protected 1 "
          "moveType 2 safe 1 verdict accept rule 4",
          "planned move 3 4 4 3"}},
        // Rules 7 and 5. The spy takes the fortress (5,4); its other move is refused since the
        // best capture's square stays held (rule 7); the pawn takes the same fortress and, worth
        // less than the spy, becomes the best's piece (rule 5).
        {"rule05.pzl",
         "",
         {"cand 1 move 4 3 5 4 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 1 safe 1 verdict first rule 0",
          "cand 2 move 4 3 5 2 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict reject rule 7",
          "cand 3 move 4 4 5 4 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 1 safe 1 verdict piece rule 5",
          "planned move 4 4 5 4"}},
        // Rule 6. Two safe captures: the archer (8) is worth more than the fortress (2).
        {"rule06.pzl",
         "",
         {"cand 1 move 4 2 5 2 safeZones 2 dangerZones 0 attacked 0 enemy 8 protected 0 "
          "moveType 1 safe 1 verdict first rule 0",
          "cand 2 move 4 6 5 6 safeZones 2 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 1 safe 1 verdict accept rule 6",
          "planned move 4 6 5 6"}},
        // Rules 8, 7 and 5. The pawn takes the fortress (5,4), which the major general also
        // attacks (G' 1: rule 8); the major general's step keeps that square held (rule 7); its
        // own capture there is worth no less than the pawn (rule 5 keeps the pawn).
        {"rule08.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 4 4 5 4 safeZones 4 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 1 safe 1 verdict accept rule 8",
          "cand 3 move 4 5 5 6 safeZones 4 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict reject rule 7",
          "cand 4 move 4 5 5 4 safeZones 4 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 1 safe 1 verdict reject rule 5",
          "planned move 4 4 5 4"}},
        // Rule 9. The spy (12) on (2,8) is attacked by a samurai; the pawn's move leaves it
        // there, the spy's own move does not count it (the mover on its start square).
        {"rule09.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 1 attacked 12 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 8 3 7 safeZones 3 dangerZones 1 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict accept rule 9",
          "planned move 2 8 3 7"}},
        // Rules 4 and 10. The spy's step onto (4,5), attacked by a lieutenant general, is the
        // first record (not safe, 12 for the mover); its safe step is accepted and becomes type
        // 2; no other piece's move replaces a move of type 2.
        {"rule10.pzl",
         "",
         {"cand 1 move 3 4 4 5 safeZones 3 dangerZones 1 attacked 12 enemy 0 protected 0 "
          "moveType 0 safe 0 verdict first rule 0",
          "cand 2 move 3 4 4 3 safeZones 3 dangerZones 1 attacked 0 enemy 0 protected 0 "
          "moveType 2 safe 1 verdict accept rule 4",
          "cand 3 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict reject rule 10",
          "planned move 3 4 4 3"}},
        // Rule 11 at difficulty 4: the spy stacking onto the own fortress adds 12 - 2 to its
        // attacked pieces, more than the pawn's move.
        {"rule11.pzl",
         " --difficulty 4",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 1 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 8 3 7 safeZones 3 dangerZones 0 attacked 10 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict reject rule 11",
          "planned move 2 2 3 2"}},
        // Rule 12. The first record attacks the black king (type 3); a plain move with as many
        // attacked pieces is refused, a capture with as many is accepted.
        {"rule12.pzl",
         "",
         {"cand 1 move 6 8 7 8 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 3 safe 1 verdict first rule 0",
          "cand 2 move 2 2 3 2 safeZones 3 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict reject rule 12",
          "cand 3 move 4 4 5 4 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 1 safe 1 verdict accept rule 12",
          "planned move 4 4 5 4"}},
        // Rules 13 and 18 at difficulty 3 (every piece counts 1). Pawn and spy both stand on
        // squares a samurai and a lieutenant general take; the spy is worth more, so its move
        // replaces the pawn's (rule 13); its second move has more net zones (rule 18).
        {"rule13.pzl",
         " --difficulty 3",
         {"cand 1 move 2 2 3 2 safeZones 3 dangerZones 2 attacked 1 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 7 3 8 safeZones 2 dangerZones 2 attacked 1 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict accept rule 13",
          "cand 3 move 2 7 3 6 safeZones 3 dangerZones 2 attacked 1 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict accept rule 18",
          "planned move 2 7 3 6"}},
        // Rule 14. The pawn stepping to (7,8) attacks the black king: a check, accepted as the
        // best has no more attacked than protected pieces.
        {"rule14.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 6 8 7 8 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 3 safe 1 verdict accept rule 14",
          "planned move 6 8 7 8"}},
        // Rule 15. Taking the fortress leaves its square at G' 0: no rule before 15 decides.
        {"rule15.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 6 3 6 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 1 safe 1 verdict accept rule 15",
          "planned move 2 6 3 6"}},
        // Rule 16. The spy's move covers the own fortress (2) on (4,6).
        {"rule16.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 8 3 7 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 2 "
          "moveType 0 safe 1 verdict accept rule 16",
          "planned move 2 8 3 7"}},
        // Rule 17. The pawn's move attacks the black fortress on (4,2); the spy's has more net
        // zones but attacks nothing, and is refused before the zones are compared.
        {"rule17.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 2 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 8 3 7 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict reject rule 17",
          "planned move 2 2 3 2"}},
        // Rule 18. Equal but for the zones: the spy on the edge attacks one square, two after
        // its move.
        {"rule18.pzl",
         "",
         {"cand 1 move 2 2 3 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 2 8 3 7 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict accept rule 18",
          "planned move 2 8 3 7"}},
        // The same for Black, mirrored: Black's pieces step towards lower x.
        {"rule18_black.pzl",
         "",
         {"cand 1 move 6 2 5 2 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict first rule 0",
          "cand 2 move 6 8 5 7 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 0 "
          "moveType 0 safe 1 verdict accept rule 18",
          "planned move 6 8 5 7"}},
        // Drops. A black cannon's ray checks the white king on (0,0) along x. The lieutenant
        // general may block on (2,0), which the ray takes (not safe; its ray beyond is cut).
        // Drops go onto the check line in White's zone, (1,0) and (2,0); (1,0) is lost and
        // skipped. The pawn on (2,0) leaves no own piece attacked, the spy no better.
        {"drops.pzl",
         "",
         {"cand 1 move 2 1 2 0 safeZones 0 dangerZones 3 attacked 4 enemy 0 protected 0 "
          "moveType 0 safe 0 verdict first rule 0",
          "cand 2 drop 1 2 0 safeZones 0 dangerZones 2 attacked 0 enemy 0 protected 0 "
          "moveType 4 safe 0 verdict accept rule 0",
          "cand 3 drop 3 2 0 safeZones 1 dangerZones 3 attacked 0 enemy 0 protected 0 "
          "moveType 4 safe 0 verdict reject rule 0",
          "planned drop 1 2 0"}},
    };
    return cases;
}

class CliHeuristic : public ::testing::Test {
  protected:
    test::ProgramRun Run(const std::string& args) {
        return test::RunProgram(std::string(STACKMATE_CLI) + " heuristic " + args, dir.Path());
    }
    test::TempDir dir;
};

TEST_F(CliHeuristic, EachAcceptanceRuleDecidesAsWorkedOutByHand) {
    std::set<int> decided;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.position) + c.options);
        const test::ProgramRun run = Run(DATA + c.position + PATTERNS + c.options);
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.lines, c.lines);
        // The rules that decided a move's record (the first record and drops name none).
        static const std::regex rule(R"(^cand \d+ move .* rule (\d+)$)");
        for (const std::string& line : c.lines) {
            std::smatch m;
            if (std::regex_match(line, m, rule) && std::stoi(m[1]) > 0)
                decided.insert(std::stoi(m[1]));
        }
    }
    // Every rule that can decide does so in one of the positions (1 and 3 only mark a record).
    EXPECT_EQ(decided, (std::set<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(CliHeuristic, TheOpponentKingsReachIsDiscounted) {
    // With kings that step one square forward. The black king on (8,4) is the only black
    // attacker of (7,4), which two white pieces attack: a piece stepping there is not counted
    // as attacked (it would be taken back by the king alone). The pawn's step checks the king.
    // The pawn (3,6), away from (7,4), gets the king's attack there discounted (G' 2).
    const test::ProgramRun run =
        Run(DATA + "king_reach.pzl --patterns " + DATA + "king_patterns.txt");
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> expected = {
        "cand 1 move 6 4 7 4 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 2 "
        "moveType 3 safe 1 verdict first rule 0",
        "cand 2 move 7 3 7 4 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 2 "
        "moveType 0 safe 1 verdict reject rule 12",
        "cand 3 move 3 6 4 6 safeZones 3 dangerZones 0 attacked 0 enemy 0 protected 2 "
        "moveType 0 safe 1 verdict reject rule 12",
        "planned move 6 4 7 4"};
    EXPECT_EQ(run.lines, expected);
}

TEST_F(CliHeuristic, AnEvenDrawOfTheLastRuleFollowsTheSeed) {
    // Two pawns with mirrored moves tie on every rule. The first record draws once too (the
    // rules run against it), so the second record is accepted when the seed's second real
    // exceeds 0.6.
    int accepted = 0;
    const int seeds = 12;
    for (int seed = 1; seed <= seeds; ++seed) {
        platform::Random random(static_cast<uint64_t>(seed));
        random.Value();
        const bool accept = random.Value() > 0.6f;
        accepted += accept ? 1 : 0;
        const test::ProgramRun run =
            Run(DATA + "tie.pzl" + PATTERNS + " --seed " + std::to_string(seed));
        ASSERT_EQ(run.status, 0) << run.error;
        ASSERT_EQ(run.lines.size(), 3u);
        EXPECT_EQ(run.lines[1],
                  "cand 2 move 2 6 3 6 safeZones 2 dangerZones 0 attacked 0 enemy 0 protected 0 "
                  "moveType 0 safe 1 verdict " +
                      std::string(accept ? "accept" : "reject") + " rule 18")
            << "seed " << seed;
        EXPECT_EQ(run.lines[2], accept ? "planned move 2 6 3 6" : "planned move 2 2 3 2");
    }
    // Both outcomes occur among the seeds tried.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, seeds);
}

TEST_F(CliHeuristic, RefusesBadInputAndThePlacementPhase) {
    std::ofstream(dir / "broken.pzl") << "2 0 2\n0 0 0\n";
    const struct {
        std::string args;
        std::string named;  // in the message
    } refused[] = {
        {DATA + "placement.pzl" + PATTERNS, "placement phase"},
        {(dir / "missing.pzl").string() + PATTERNS, "missing.pzl"},
        {(dir / "broken.pzl").string() + PATTERNS, "broken.pzl"},
        {DATA + "rule18.pzl --patterns " + (dir / "missing.txt").string(), "missing.txt"},
        {DATA + "rule18.pzl" + PATTERNS + " --difficulty 1", "--difficulty"},
        {DATA + "rule18.pzl" + PATTERNS + " --difficulty 6", "--difficulty"},
        {DATA + "rule18.pzl" + PATTERNS + " --side 2", "--side"},
        {DATA + "rule18.pzl" + PATTERNS + " --format 3", "--format"},
        {DATA + "rule18.pzl" + PATTERNS + " --seed -1", "seed"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.args);
        const test::ProgramRun run = Run(r.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_NE(run.error.find(r.named), std::string::npos) << run.error;
    }
}

}  // namespace
}  // namespace stackmate
