// The server's referee on the game's turn cycle alone: this program links the server's
// libraries and nothing of the scene, the widgets or the window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "rules/piece_kind.h"
#include "server/live_referee.h"
#include "support/headless_test.h"

namespace stackmate::server {
namespace {

class LiveRefereeTest : public test::HeadlessTest {
  protected:
    // A referee of the variant with its first game started.
    std::unique_ptr<Referee> Start(int variant) {
        std::string error;
        rules = LoadRulesData(engine.text->Root(), error);
        EXPECT_TRUE(rules) << error;
        if (!rules) return nullptr;
        auto referee = CreateLiveReferee(*rules, variant);
        referee->NewGame(false);
        return referee;
    }

    static TurnPayload Drop(PIECE_TYPE type, Vec2i to) { return {true, type, {}, to}; }
    static TurnPayload Move(Vec2i from, Vec2i to) { return {false, 0, from, to}; }

    std::optional<RulesData> rules;
};

TEST_F(LiveRefereeTest, ThePlacementTakesOnlyTheTurnsTheLiveRulesAllow) {
    auto referee = Start(0);
    ASSERT_TRUE(referee);
    ASSERT_EQ(referee->PlayerToMove(), 1) << "player 1 places its king first";

    struct Case {
        const char* what;
        int seat;
        TurnPayload turn;
        bool accepted;
    };
    const Case cases[] = {
        {"the side not to move", 0, Drop(KING, {1, 4}), false},
        {"a piece before the king", 1, Drop(PAWN, {7, 4}), false},
        {"a king off its home rows", 1, Drop(KING, {2, 4}), false},
        {"a king off the board", 1, Drop(KING, {9, 4}), false},
        {"player 1's king", 1, Drop(KING, {7, 4}), true},
        {"a board move in the placement", 0, Move({7, 4}, {6, 4}), false},
        {"player 0's king", 0, Drop(KING, {1, 4}), true},
        {"a pawn onto its own king", 1, Drop(PAWN, {7, 4}), false},
        {"a pawn on player 1's home rows", 1, Drop(PAWN, {6, 0}), true},
        {"a second turn in a row", 1, Drop(PAWN, {6, 1}), false},
        {"a pawn on player 0's home rows", 0, Drop(PAWN, {2, 0}), true},
    };
    int turns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int mover = referee->PlayerToMove();
        const RefereeVerdict verdict = referee->Play(c.seat, c.turn);
        EXPECT_EQ(verdict.accepted, c.accepted);
        EXPECT_FALSE(verdict.ended);
        if (verdict.accepted) ++turns;
        EXPECT_EQ(referee->TotalTurns(), turns);
        EXPECT_EQ(referee->PlayerToMove(), verdict.accepted ? 1 - mover : mover);
    }

    // A game ended outside the rules takes no turn; the next game starts over.
    referee->EndGame();
    EXPECT_TRUE(referee->IsEnded());
    EXPECT_FALSE(referee->Play(1, Drop(PAWN, {6, 1})).accepted);
    referee->NewGame(false);
    EXPECT_FALSE(referee->IsEnded());
    EXPECT_EQ(referee->TotalTurns(), 0);
    EXPECT_EQ(referee->PlayerToMove(), 1);
    EXPECT_TRUE(referee->Play(1, Drop(KING, {7, 4})).accepted);
}

// The 8 by 8 variant starts from its fixed formation (a text resource): player 0 moves first,
// and its reserves are out of the game. File 0 holds a lone pawn on each side's second rank.
TEST_F(LiveRefereeTest, TheSmallBoardPlaysItsFixedFormation) {
    auto referee = Start(1);
    ASSERT_TRUE(referee);
    EXPECT_EQ(referee->PlayerToMove(), 0);
    EXPECT_FALSE(referee->Play(1, Move({6, 0}, {5, 0})).accepted) << "not player 1's turn";
    EXPECT_FALSE(referee->Play(0, Move({1, 0}, {3, 0})).accepted) << "a pawn steps one square";
    EXPECT_FALSE(referee->Play(0, Move({3, 3}, {4, 3})).accepted) << "no piece stands there";
    EXPECT_FALSE(referee->Play(0, Drop(PAWN, {3, 3})).accepted) << "the reserves are empty";
    EXPECT_TRUE(referee->Play(0, Move({1, 0}, {2, 0})).accepted);
    EXPECT_TRUE(referee->Play(1, Move({6, 0}, {5, 0})).accepted);
    EXPECT_EQ(referee->TotalTurns(), 2);
    EXPECT_EQ(referee->PlayerToMove(), 0);
}

}  // namespace
}  // namespace stackmate::server
