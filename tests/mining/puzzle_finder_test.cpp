#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/puzzle_file.h"
#include "mining/puzzle_finder.h"
#include "mining/themes.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"

namespace stackmate::mining {
namespace {

const std::filesystem::path FIXTURES = std::filesystem::path(STACKMATE_TEST_DATA_DIR) / "mining";

const MiningRules& Rules() {
    static const MiningRules rules = [] {
        MiningRules r;
        std::string error;
        EXPECT_TRUE(r.Load(platform::TextResources::DefaultRoot(), error)) << error;
        return r;
    }();
    return rules;
}

// A position of the fixtures (taken from mined games), side 0 to move.
PositionFile Fixture(const std::string& name) {
    std::string text, error;
    PositionFile position;
    EXPECT_TRUE(ReadAuthoredFile(FIXTURES / name, text, error)) << error;
    EXPECT_TRUE(ParsePositionFile(text, name, position, error)) << error;
    return position;
}

Finding Examine(const std::string& name) {
    PuzzleFinder finder(Rules(), FinderBudgets{});
    return finder.Examine(Fixture(name));
}

TEST(PuzzleFinder, RejectsAMateInOneWithTwoMatingTurns) {
    // A position of the standard rules from a game where two turns mate at once.
    const Finding f = Examine("two-mates-in-one.txt");
    EXPECT_EQ(f.candidate, MinedPuzzle::Kind::MATE);
    EXPECT_EQ(f.verdict, Verdict::NOT_UNIQUE);
    EXPECT_FALSE(f.puzzle);
}

TEST(PuzzleFinder, RefusesALineWhereAPawnCouldPromote) {
    // The 8 by 8 ending of the exact search's own test: two mates at once, but first a pawn
    // one step from its promotion rows, which the board copy the proof plays on never promotes.
    const Finding f = Examine("pawn-may-promote.txt");
    EXPECT_EQ(f.candidate, MinedPuzzle::Kind::MATE);
    EXPECT_EQ(f.verdict, Verdict::RULES_DIFFER);
}

TEST(PuzzleFinder, MinesAMateInTwoWithOneCasePerKeptDefence) {
    const Finding f = Examine("mate-in-two.txt");
    ASSERT_EQ(f.verdict, Verdict::FOUND);
    const MinedPuzzle& p = *f.puzzle;
    EXPECT_EQ(p.kind, MinedPuzzle::Kind::MATE);
    EXPECT_EQ(p.length, 2);
    EXPECT_EQ(p.themes.front(), "mate-in-2");
    // Two defences are kept, and after each one turn mates.
    ASSERT_EQ(p.lines.size(), 2u);
    for (const auto& line : p.lines) {
        ASSERT_EQ(line.size(), 3u);
        EXPECT_EQ(line.front(), p.lines.front().front());  // one key for every defence
    }
    EXPECT_FALSE(p.lines[0][1] == p.lines[1][1]);
    // The file reads back as the same puzzle: one case per line, the goal's tips, and a name
    // that is the hash of its position.
    const std::string text = FormatPuzzleFile(p.ToPuzzleFile());
    PuzzleFile back;
    std::string error;
    ASSERT_TRUE(ParsePuzzleFile(text, "mined", back, error)) << error;
    EXPECT_EQ(back.cases.size(), p.lines.size());
    EXPECT_EQ(back.position.format, 0);
    EXPECT_EQ(back.cases.front().front().from.x, p.lines.front().front().fromX);
    ASSERT_FALSE(back.tips.empty());
    EXPECT_EQ(back.tips.back().moveid, 1);
    EXPECT_EQ(back.tips.back().text, FinishTip());
    EXPECT_EQ(p.Name(), ContentHash(FormatPositionFile(back.position)));
    EXPECT_EQ(p.Name().size(), 16u);
}

TEST(PuzzleFinder, KeepsATacticOnlyWhenEveryOtherTurnIsClearlyWorse) {
    const struct {
        const char* file;
        Verdict verdict;
    } cases[] = {
        {"winning-tactic.txt", Verdict::FOUND},
        // Its best turn scores about 420, the second about 220: both below a clear win's
        // margin apart.
        {"close-second.txt", Verdict::CLOSE_SECOND},
    };
    for (const auto& c : cases) {
        const Finding f = Examine(c.file);
        EXPECT_EQ(f.candidate, MinedPuzzle::Kind::TACTIC) << c.file;
        EXPECT_EQ(f.verdict, c.verdict) << c.file;
        if (f.puzzle) {
            EXPECT_EQ(f.puzzle->themes.front(), THEME_TACTIC) << c.file;
        }
    }
}

// The deeper look at a found tactic keeps it on its key and on no other turn.
TEST(PuzzleFinder, ADeeperLookKeepsATacticOnlyOnItsKey) {
    PuzzleFinder finder(Rules(), FinderBudgets{});
    const PositionFile position = Fixture("steady-tactic.txt");
    const Finding f = finder.Examine(position);
    ASSERT_TRUE(f.puzzle);
    const PuzzleEntry key = EntryOf(f.puzzle->lines.front().front());
    EXPECT_TRUE(finder.KeyHoldsDeeper(position, key));
    PuzzleEntry other = key;
    other.to = key.from;  // no turn of the position
    EXPECT_FALSE(finder.KeyHoldsDeeper(position, other));
    // A tactic the searches at the miner's first budgets find, which a deeper look no longer
    // sees as the only winning turn.
    const PositionFile shaky = Fixture("winning-tactic.txt");
    const Finding found = finder.Examine(shaky);
    ASSERT_TRUE(found.puzzle);
    EXPECT_FALSE(finder.KeyHoldsDeeper(shaky, EntryOf(found.puzzle->lines.front().front())));
}

TEST(PuzzleFinder, OnePositionAlwaysGivesTheSamePuzzle) {
    PuzzleFinder finder(Rules(), FinderBudgets{});
    const std::string first =
        FormatPuzzleFile(finder.Examine(Fixture("mate-in-two.txt")).puzzle->ToPuzzleFile());
    finder.Examine(Fixture("winning-tactic.txt"));  // another position in between
    const Finding again = finder.Examine(Fixture("mate-in-two.txt"));
    ASSERT_TRUE(again.puzzle);
    EXPECT_EQ(FormatPuzzleFile(again.puzzle->ToPuzzleFile()), first);
}

}  // namespace
}  // namespace stackmate::mining
