/*
 * Checks the evaluation helpers of AI2 on hand-made positions: first the exchange balance of one
 * square, then king neighbours, the losing test and the prepared decision inputs. Both tests read
 * the board view that AiPosition derives.
 */
#include <gtest/gtest.h>

#include "ai/ai2.h"
#include "ai/ai_fixture.h"

namespace stackmate::test {
namespace {

class EvaluationTest : public AiTest {};

TEST_F(EvaluationTest, ExchangeMeasureOfASquare) {
    const Placed kings[] = {{KING, 0, 0, 0, 0}, {KING, 1, 8, 8, 0}};
    struct Case {
        const char* what;
        std::vector<Placed> pieces;
        int expected;
    };
    // Expected values are from side 0's view of (4, 4). In the second case two attackers face no
    // defender, 0 - 2 = -2. In the fourth, one defender meets one knight, 0; a second knight
    // stacked on the first makes it 1 - 2 = -1. The last is also one against one, yet gives -1
    // because piece values decide it.
    const std::vector<Case> cases = {
        {"empty square", {}, 0},
        {"no defenders: minus the attackers",
         {{PAWN, 0, 4, 4, 0}, {PAWN, 1, 5, 4, 0}, {KNIGHT, 1, 6, 3, 0}},
         -2},
        {"defenders and no attackers: the defenders",
         {{PAWN, 0, 4, 4, 0}, {MAJOR_GENERAL, 0, 4, 3, 0}},
         1},
        {"attacked only by dearer pieces: the plain balance",
         {{PAWN, 0, 4, 4, 0}, {MAJOR_GENERAL, 0, 4, 3, 0}, {KNIGHT, 1, 6, 3, 0}},
         0},
        {"the same with an x-ray attacker below",
         {{PAWN, 0, 4, 4, 0},
          {MAJOR_GENERAL, 0, 4, 3, 0},
          {KNIGHT, 1, 6, 3, 0},
          {KNIGHT, 1, 6, 3, 1}},
         -1},
        {"a cheaper attacker against a cheap defence wins it",
         {{SPY, 0, 4, 4, 0}, {MAJOR_GENERAL, 0, 4, 3, 0}, {PAWN, 1, 5, 4, 0}},
         -1},
    };
    // One AI2 serves all the cases, so a result must not depend on the position evaluated before
    // it.
    AI2 ai;
    for (const Case& c : cases) {
        std::vector<Placed> all(std::begin(kings), std::end(kings));
        all.insert(all.end(), c.pieces.begin(), c.pieces.end());
        AiPosition pos(all, 0);
        EXPECT_EQ(ai.GetTrades(*pos.board, {4, 4}, 0, 1), c.expected) << c.what;
        // The sign alone, which stops counting x-ray attackers early.
        EXPECT_EQ(ai.IsLost(*pos.board, {4, 4}, 0, 1), c.expected < 0) << c.what;
    }
}

TEST_F(EvaluationTest, KingSquaresLosingAndZones) {
    AiPosition pos({{KING, 0, 0, 0, 0}, {LIEUTENANT_GENERAL, 1, 2, 0, 0}, {KING, 1, 8, 8, 0}}, 0);
    AI2 ai;
    // Neighbours in their fixed order, off-board ones left out.
    EXPECT_EQ(ai.GetKingSquare({0, 0}, *pos.board), (std::vector<Vec2i>{{1, 0}, {1, 1}, {0, 1}}));
    // The order starts at offset (-1, -1) and ends at (0, 1), which is why (0, 1) also closes the
    // corner's list above.
    EXPECT_EQ(ai.GetKingSquare({4, 4}, *pos.board).front(), (Vec2i{3, 3}));
    EXPECT_EQ(ai.GetKingSquare({4, 4}, *pos.board).back(), (Vec2i{4, 5}));

    // 1 piece against 2: losing only with at most 7 and fewer than half the opponent's.
    EXPECT_TRUE(ai.IsLosing(*pos.board, 0, 1) == false);
    // Reserves count too: black now has 4 pieces, and white's 1 is fewer than half of that.
    pos.Reserve(1, PAWN, 2);
    EXPECT_TRUE(ai.IsLosing(*pos.board, 0, 1));
    EXPECT_FALSE(ai.IsLosing(*pos.board, 1, 0));

    // The lieutenant general can reach (1, 0) and (1, 1) and cover the king from there.
    const DecisionInputs in = ai.PrepareInputs(*pos.board, 0, 3);
    // Stops here when empty, since the loop would then check nothing and front() below would be
    // undefined.
    ASSERT_FALSE(in.checkZones.empty());
    bool kingThreat = false;
    for (const CheckZone& z : in.checkZones) {
        EXPECT_EQ(z.piecePos, (Vec2i{2, 0}));
        if (z.pos == Vec2i{0, 0}) kingThreat = true;
    }
    EXPECT_TRUE(kingThreat);
    // The first index is the side, the second is y, and the value is an x: on y = 0 white's king
    // stands at 0 and black's general at 2. Nothing stands on y = 5, which gives the off-board
    // values 100 and -1.
    EXPECT_EQ(in.backline[0][0], 0);
    EXPECT_EQ(in.backline[1][0], 2);
    EXPECT_EQ(in.backline[0][5], 100);
    EXPECT_EQ(in.backline[1][5], -1);
    // 18 is the length of the expected name, so only the start of the text is compared.
    EXPECT_EQ(in.checkZones.front().ToString().substr(0, 18), "LIEUTENANT_GENERAL");
}

}  // namespace
}  // namespace stackmate::test
