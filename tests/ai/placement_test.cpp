#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_fixture.h"
#include "platform/random.h"

namespace stackmate::test {
namespace {

class PlacementTest : public AiTest {
  protected:
    // An empty board in the placement phase, side `side` to place with a full stacking reserve.
    void Start(int side, uint64_t seed) {
        platform::Random::Shared().Seed(seed);
        pos = std::make_unique<AiPosition>(std::vector<Placed>{}, side, PLACE_KINGS);
        pos->applyMoves = true;
        pos->Reserve(side, KING, 1);
        pos->Reserve(side, PAWN, 10);
        pos->Reserve(side, MAJOR_GENERAL, 5);
        pos->Reserve(side, LIEUTENANT_GENERAL, 4);
        ai.SetHost(&pos->host);
        ai.SetTiles(9);
        ai.SetPlayer(side);
    }
    bool Place() {
        const bool placed = ai.PlacePiece();
        if (Piece* king = pos->live.kings[ai.player])
            ai.kingsPos[ai.player] = pos->live.SquareOf(king);
        return placed;
    }

    std::unique_ptr<AiPosition> pos;
    AI ai;
};

TEST_F(PlacementTest, BuildsEightTwoPieceStacksAndThenStops) {
    for (const int side : {0, 1}) {
        for (const uint64_t seed : {1u, 7u, 42u}) {
            SCOPED_TRACE("side " + std::to_string(side) + " seed " + std::to_string(seed));
            Start(side, seed);
            ASSERT_TRUE(Place());
            const Vec2i king = pos->live.SquareOf(pos->live.kings[side]);
            EXPECT_TRUE(side == 0 ? king.x <= 1 : king.x >= 7);

            std::vector<Vec2i> stacks;
            for (int i = 0; i < 8; ++i) {
                ASSERT_TRUE(Place());
                const Vec2i base = pos->moves.back().to;
                ASSERT_TRUE(Place());
                // The top goes exactly onto the waiting base.
                ASSERT_EQ(pos->moves.back().to, base);
                const auto tower = pos->live.GetStack(base);
                ASSERT_EQ(tower.size(), 2u);
                EXPECT_EQ(tower[0]->type, PAWN);
                EXPECT_TRUE(tower[1]->type == MAJOR_GENERAL ||
                            tower[1]->type == LIEUTENANT_GENERAL);
                stacks.push_back(base);
            }
            EXPECT_EQ(ai.stacks, 8);
            EXPECT_FALSE(Place());
            EXPECT_EQ(pos->moves.size(), 17u);

            // The first three stand beside the king, forward or on a forward diagonal, unless
            // those squares are taken or off the board: then on the third row.
            const int forward = side == 0 ? 1 : -1;
            for (int i = 0; i < 3; ++i) {
                const int dx = (stacks[i].x - king.x) * forward;
                const int dy = std::abs(stacks[i].y - king.y);
                EXPECT_TRUE((dx >= 1 && (dy == 0 || dy == dx)) || stacks[i].x == 4 * side + 2);
            }
            // The next three are on the third row.
            for (int i = 3; i < 6; ++i)
                EXPECT_EQ(stacks[i].x, 4 * side + 2);
            // The last two are on the second row.
            EXPECT_EQ(stacks[6].x, 6 * side + 1);
            EXPECT_EQ(stacks[7].x, 6 * side + 1);
        }
    }
}

TEST_F(PlacementTest, ATakenBackTopIsPlacedAgainOnItsBase) {
    Start(0, 3);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Place());  // king and two stacks
    ASSERT_EQ(ai.stacks, 2);
    const Vec2i top = pos->moves.back().to;
    // Take the top back as the game's undo would.
    Piece* taken = pos->At(top.x, top.y);
    pos->live.table.table[top.x][top.y][1] = nullptr;
    pos->live.table.piecesCount[0] -= 1;
    pos->onBoard.pop_back();
    pos->reserves[0].Add(taken);
    ai.OnUndo(top);
    EXPECT_EQ(ai.stacks, 1);
    EXPECT_EQ(ai.stackPos, top);

    ASSERT_TRUE(Place());
    EXPECT_EQ(pos->moves.back().to, top);
    EXPECT_EQ(ai.stacks, 2);
    EXPECT_EQ(ai.stackPos, AI::NO_STACK);

    // A waiting base taken back: the next base starts a new stack.
    ASSERT_TRUE(Place());
    ai.OnUndo(pos->moves.back().to);
    EXPECT_EQ(ai.stackPos, AI::NO_STACK);
    EXPECT_EQ(ai.stacks, 2);
}

TEST_F(PlacementTest, NoSquareLeftMeansNothingPlacedAndThePieceStaysInTheReserve) {
    Start(0, 5);
    ASSERT_TRUE(Place());
    // The second row is full: the seventh stack has nowhere to go.
    for (int y = 0; y < 9; ++y) {
        if (pos->At(1, y) != nullptr) continue;
        Piece* blocker = pos->reserves[0].GetByType(PAWN);
        pos->live.SetCell({1, y, 0}, blocker);
        pos->onBoard.push_back(blocker);
    }
    ai.SetStacks(6);
    const int pawnsBefore = pos->reserves[0].PiecesLeft(PAWN);
    const size_t movesBefore = pos->moves.size();
    EXPECT_FALSE(Place());
    EXPECT_EQ(pos->moves.size(), movesBefore);
    EXPECT_EQ(pos->reserves[0].PiecesLeft(PAWN), pawnsBefore);
}

TEST_F(PlacementTest, AWaitingBaseOnAFullTowerGetsNoTopAndNothingIsAsked) {
    Start(0, 5);
    ASSERT_TRUE(Place());
    // The base waits on a tower that the plan filled to three tiers (a base put on two pieces).
    const Vec2i base{2, 8};
    for (int tier = 0; tier < 3; ++tier) {
        Piece* piece = pos->reserves[0].GetByType(PAWN);
        pos->live.SetCell({base.x, base.y, tier}, piece);
        pos->onBoard.push_back(piece);
    }
    pos->Refresh();
    ai.SetStacks(4);
    ai.stackPos = base;
    const int generalsBefore = pos->reserves[0].PiecesLeft(MAJOR_GENERAL);
    const size_t movesBefore = pos->moves.size();
    EXPECT_FALSE(Place());
    EXPECT_EQ(pos->moves.size(), movesBefore);
    EXPECT_EQ(pos->reserves[0].PiecesLeft(MAJOR_GENERAL), generalsBefore);
}

}  // namespace
}  // namespace stackmate::test
