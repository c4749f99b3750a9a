// The live rules' judgement of a turn agrees with the live lists on random positions: the
// game's one legality test allows exactly the turns `legal --form live` lists, and the
// explanation of the live rules is legal for those and names a reason for every other one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/live_legal.h"
#include "rules/authored_data.h"
#include "rules/board_copy_turns.h"
#include "rules/turn_lines.h"
#include "support/random_board.h"

namespace stackmate {
namespace {

PatternTable AuthoredTable(int format) {
    const char* root = std::getenv("STACKMATE_DATA_DIR");
    PatternTable table;
    std::string error;
    EXPECT_TRUE(LoadPatternsForFormat(root != nullptr ? root : "data", format, table, error))
        << error;
    return table;
}

LiveLegalPosition LiveOf(const test::RandomPosition& p, int format, const PatternTable& patterns,
                         bool placement) {
    LiveLegalPosition live;
    live.patterns = patterns;
    live.formatType = format;
    live.side = p.side;
    live.placement = placement;
    for (const test::RandomPiece& q : p.pieces)
        live.pieces.push_back({q.type, q.owner, q.x, q.y, q.tier});
    live.reserve = p.reserve;
    return live;
}

TEST(LiveRefusalAgreement, TheLegalityTestAndTheExplanationFollowTheLiveLists) {
    test::PositionRandom random(2027);
    size_t listed = 0;
    for (int n = 0; n < 45; ++n) {
        const int format = n % 3;
        const PatternTable patterns = AuthoredTable(format);
        const RulePatterns rules(patterns);
        const test::RandomPosition p = random.Next(format);
        // The board copy of the same position writes each turn's line (its tiers).
        std::vector<std::unique_ptr<Piece>> owned;
        const BoardView view = test::BuildView(p, format, rules, owned);
        const std::vector<TurnQuery> turns = test::AllTurns(view.table);
        for (const bool place : {false, true}) {
            const LiveLegalPosition live = LiveOf(p, format, patterns, place);
            std::vector<std::string> listing = LiveLegalTurnLines(live);
            listing.resize(listing.size() - 2);  // "check N" and "total N"
            const std::set<std::string> lines(listing.begin(), listing.end());
            const std::vector<TurnJudgement> judged = LiveTurnJudgements(live, turns);
            ASSERT_EQ(judged.size(), turns.size());
            size_t legal = 0;
            for (size_t i = 0; i < turns.size(); ++i) {
                const TurnQuery& turn = turns[i];
                const TurnJudgement& j = judged[i];
                const std::string line = TurnLine(view, turn);
                const bool own =
                    turn.drop ? turn.owner == p.side
                              : view.table.GetPiece(turn.from.x, turn.from.y)->owner == p.side;
                const std::string what = "position " + std::to_string(n) + " format " +
                                         std::to_string(format) + (place ? " placing" : "") + ": " +
                                         line + (own ? "" : " (other side)") + " -> " +
                                         (j.refusal.Refused() ? RefusalLine(j.refusal) : "legal");
                ASSERT_EQ(j.legal, own && lines.count(line) > 0) << what;
                ASSERT_EQ(j.legal, !j.refusal.Refused()) << what;
                legal += j.legal;
            }
            EXPECT_EQ(legal, lines.size()) << "position " << n;
            listed += legal;
        }
    }
    EXPECT_GT(listed, 300u);
}

}  // namespace
}  // namespace stackmate
