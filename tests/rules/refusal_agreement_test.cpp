// The explanation of a refused turn agrees with the board copy's lists on random positions:
// every turn the lists hold is explained as legal, every other turn gets a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rules/authored_data.h"
#include "rules/board_copy_turns.h"
#include "rules/turn_lines.h"
#include "rules_fixture.h"
#include "support/random_board.h"

namespace stackmate {
namespace {

// The authored table of a format (standard or revised).
const RulePatterns& AuthoredRules(int format) {
    static const std::array<RulePatterns, 2> rules = [] {
        std::array<RulePatterns, 2> r;
        const char* root = std::getenv("STACKMATE_DATA_DIR");
        for (int revised = 0; revised < 2; ++revised) {
            PatternTable table;
            std::string error;
            EXPECT_TRUE(
                LoadPatternsForFormat(root != nullptr ? root : "data", revised * 2, table, error))
                << error;
            r[revised].Assign(table);
        }
        return r;
    }();
    return rules[format == REVISED_FORMAT ? 1 : 0];
}

// Random positions of the three formats under the authored tables, then under the edge table
// (General blocks, stride rays, short pins), each judged for the side to move in free play and
// in the placement phase.
TEST(RefusalAgreement, BoardCopyExplainsExactlyTheTurnsItsListsRefuse) {
    test::PositionRandom random(27);
    size_t listed = 0, refused = 0;
    for (int n = 0; n < 240; ++n) {
        const int format = n % 3;
        const RulePatterns& rules = n < 160 ? AuthoredRules(format) : test::EdgeRules();
        const test::RandomPosition p = random.Next(format);
        std::vector<std::unique_ptr<Piece>> owned;
        const BoardView view = test::BuildView(p, format, rules, owned);
        const std::vector<TurnQuery> turns = test::AllTurns(view.table);
        for (const bool place : {false, true}) {
            const std::set<std::string> lines = BoardCopyTurnLines(view, p.side, place);
            size_t legal = 0;
            for (const TurnQuery& turn : turns) {
                const TurnJudgement j = JudgeOnBoardCopy(view, p.side, place, lines, turn);
                legal += j.legal;
                refused += j.refusal.Refused();
                ASSERT_EQ(j.legal, !j.refusal.Refused())
                    << "position " << n << " format " << format << " side " << p.side
                    << (place ? " placing" : "") << ": " << TurnLine(view, turn) << " (by side "
                    << (turn.drop ? turn.owner
                                  : view.table.GetPiece(turn.from.x, turn.from.y)->owner)
                    << ") -> " << (j.refusal.Refused() ? RefusalLine(j.refusal) : "legal");
            }
            // The turns asked about hold every listed one.
            EXPECT_EQ(legal, lines.size()) << "position " << n;
            listed += legal;
        }
    }
    EXPECT_GT(listed, 1000u);
    EXPECT_GT(refused, listed);
}

}  // namespace
}  // namespace stackmate
