#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai2.h"

namespace stackmate::test {
namespace {

Piece MakePiece(PIECE_TYPE type, int owner) {
    Piece p;
    p.type = type;
    p.owner = owner;
    return p;
}
Piece pieceA = MakePiece(KNIGHT, 0), pieceB = MakePiece(SPY, 0), enemy = MakePiece(PAWN, 1);

PlayerTurns Move(Piece* p, Vec3i from, Vec3i to) {
    return PlayerTurns(MOVE, p, from, to, nullptr, nullptr);
}

// The turn `back` turns before the newest, for changing it.
PlayerTurns& Nth(std::vector<PlayerTurns>& turns, size_t back) {
    return turns[turns.size() - 1 - back];
}

// Own moves shuttle between two squares, the opponent's too, newest at the back: Nth(0) is the
// opponent's last turn.
std::vector<PlayerTurns> Shuttle(int count) {
    std::vector<PlayerTurns> turns;
    for (int i = 0; i < count; ++i) {
        const bool own = i % 2 == 1;
        const bool forth = (i / 2) % 2 == 0;
        Piece* p = own ? &pieceA : &enemy;
        const Vec3i a = own ? Vec3i{1, 1, 0} : Vec3i{7, 7, 0};
        const Vec3i b = own ? Vec3i{2, 3, 0} : Vec3i{6, 7, 0};
        turns.insert(turns.begin(), forth ? Move(p, a, b) : Move(p, b, a));
    }
    return turns;
}

TEST(Repetition, CheckRepetitionNeedsTwoIdenticalFourTurnCycles) {
    AI2 ai;
    EXPECT_FALSE(ai.CheckRepetition(Shuttle(5)));
    EXPECT_TRUE(ai.CheckRepetition(Shuttle(6)));
    EXPECT_TRUE(ai.CheckRepetition(Shuttle(8)));

    auto capture = Shuttle(8);
    Nth(capture, 4) = PlayerTurns(CAPTURE, &enemy, Nth(capture, 4).originalPos,
                                  Nth(capture, 4).destinationPos, &pieceB, nullptr);
    EXPECT_FALSE(ai.CheckRepetition(capture));

    auto drop = Shuttle(8);
    Nth(drop, 1) =
        PlayerTurns(NEW_PIECE, &pieceA, Nth(drop, 1).originalPos, {0, 0, 0}, nullptr, nullptr);
    EXPECT_FALSE(ai.CheckRepetition(drop));

    auto otherTier = Shuttle(8);
    Nth(otherTier, 5).destinationPos.z = 1;
    EXPECT_FALSE(ai.CheckRepetition(otherTier));

    // Only squares and tiers count, not which piece moved.
    auto otherPiece = Shuttle(8);
    Nth(otherPiece, 5).piece = &pieceB;
    EXPECT_TRUE(ai.CheckRepetition(otherPiece));
}

TEST(Repetition, GetLoopIntervalFindsTheOwnMoveThatClosesTheLoop) {
    AI2 ai;
    EXPECT_EQ(ai.GetLoopInterval(Shuttle(7)), nullptr);

    // Own moves at 1, 3, 5: 1 and 5 are the same move, 3 the way back; turn 3 is not the same
    // move as turn 1, turn 5 is, so the loop is two own moves long and turn 9 must repeat it.
    const auto shuttle = Shuttle(10);
    EXPECT_EQ(ai.GetLoopInterval(shuttle), &Recent(shuttle, 9));
    EXPECT_EQ(ai.GetLoopInterval(Shuttle(9)), nullptr);

    // A one-move loop: the same own move at 1, 3 and 5.
    std::vector<PlayerTurns> same;
    for (int i = 0; i < 8; ++i)
        same.push_back(i % 2 ? Move(&pieceA, {1, 1, 0}, {2, 1, 0})
                             : Move(&enemy, {7, 7, 0}, {6, 7, 0}));
    std::reverse(same.begin(), same.end());
    EXPECT_EQ(ai.GetLoopInterval(same), &Recent(same, 5));
    // Here the piece matters.
    Nth(same, 5).piece = &pieceB;
    EXPECT_EQ(ai.GetLoopInterval(same), nullptr);

    // A drop among the own turns breaks the loop.
    auto drop = Shuttle(10);
    Nth(drop, 3) = PlayerTurns(NEW_PIECE, &pieceA, {4, 4, 0}, {0, 0, 0}, nullptr, nullptr);
    EXPECT_EQ(ai.GetLoopInterval(drop), nullptr);
}

}  // namespace
}  // namespace stackmate::test
