// Where a board copy lets a reserve piece enter the board.
#include "rules_fixture.h"

namespace stackmate::test {
namespace {

using Spawning = RulesTest;

TEST_F(Spawning, FreeMovesInTheBaseFormatsUseTheWholeBoardButNoEnemyPiece) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Put(PAWN, 1, 5, 5);
    Put(PAWN, 1, 5, 5);  // own tower of two
    for (int i = 0; i < 3; ++i)
        Put(PAWN, 1, 6, 6);  // own full tower
    Put(SPY, 0, 4, 4);       // enemy lone piece
    view.UpdateBoardStats();
    const std::vector<Vec2i> squares = view.CalculateSpawnPositions(Make(PAWN, 1), false);
    EXPECT_EQ(squares.size(), 81u - 4u);
    EXPECT_EQ(squares.front(), (Vec2i{0, 1}));
    EXPECT_EQ(squares, Sorted(squares));  // x ascending, then y
    EXPECT_TRUE(Has(squares, {5, 5}));
    EXPECT_TRUE(Has(squares, {1, 1}));
    for (const Vec2i s : {Vec2i{0, 0}, Vec2i{8, 8}, Vec2i{6, 6}, Vec2i{4, 4}})
        EXPECT_FALSE(Has(squares, s)) << s.x << "," << s.y;
    // A fortress only goes to empty squares.
    EXPECT_FALSE(Has(view.CalculateSpawnPositions(Make(FORTRESS, 1), false), {5, 5}));
}

TEST_F(Spawning, RevisedFormatLimitsRanksStacksOnEnemiesAndKeepsPawnsApart) {
    NewView(9, 2);
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Put(SPY, 1, 4, 4);  // enemy lone piece
    Put(PAWN, 0, 2, 2);
    Put(SPY, 0, 2, 2);  // own tower holding a pawn
    view.UpdateBoardStats();
    const std::vector<Vec2i> pawn = view.CalculateSpawnPositions(Make(PAWN, 0), false);
    const std::vector<Vec2i> spy = view.CalculateSpawnPositions(Make(SPY, 0), false);
    EXPECT_EQ(spy.size(), 6u * 9u - 1u);
    EXPECT_TRUE(Has(spy, {4, 4}));
    EXPECT_TRUE(Has(spy, {2, 2}));
    EXPECT_FALSE(Has(spy, {6, 0}));
    EXPECT_FALSE(Has(pawn, {2, 2}));
    EXPECT_EQ(pawn.size(), spy.size() - 1);
    // Player 1 drops from rank 3 up.
    const std::vector<Vec2i> black = view.CalculateSpawnPositions(Make(SPY, 1), false);
    EXPECT_EQ(black.front(), (Vec2i{3, 0}));
    EXPECT_FALSE(Has(black, {2, 8}));
}

TEST_F(Spawning, PlacementAvoidsSquaresThatWouldGiveCheck) {
    NewView(9, 0);
    Put(KING, 0, 0, 0);
    Put(KING, 1, 3, 4);
    Put(PAWN, 0, 1, 5);
    view.UpdateBoardStats();
    const Piece* knight = Make(KNIGHT, 0);
    // A knight on (1, 3), (2, 2) or (2, 6) would leap onto the king; on the pawn at (1, 5) it
    // would stand on tier 1, which the chess-spawn test reads through both additive flags of
    // tier 0 and tier 1 (the knight's tier-0 flag is off), so that square stays offered.
    EXPECT_EQ(Sorted(view.CalculateChessSpawns(knight)),
              (std::vector<Vec2i>{{1, 3}, {2, 2}, {2, 6}}));
    for (const bool place : {true, false}) {
        const std::vector<Vec2i> squares = view.CalculateSpawnPositions(knight, place);
        for (const Vec2i s : {Vec2i{1, 3}, Vec2i{2, 2}, Vec2i{2, 6}, Vec2i{0, 0}})
            EXPECT_FALSE(Has(squares, s));
        EXPECT_TRUE(Has(squares, {1, 5}));
        EXPECT_EQ(squares.size(), place ? 27u - 4u : 81u - 5u);
    }
}

TEST_F(Spawning, CaptainPlacementAvoidsSquaresOneCaptainStepFromTheKing) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 3, 4);
    Put(PAWN, 0, 1, 1);  // a captain on it would move as a pawn on tier 1: no check
    Put(PAWN, 0, 2, 4);  // from here it would step onto the king
    Put(PAWN, 1, 0, 5);  // enemy piece
    view.UpdateBoardStats();
    const std::vector<Vec2i> squares = view.CAPTAIN_CalculateSpawnPositions(Make(CAPTAIN, 0));
    EXPECT_TRUE(view.CaptainHitsKing(0, 2, 3));
    EXPECT_FALSE(view.CaptainHitsKing(0, 1, 3));
    EXPECT_TRUE(Has(squares, {1, 1}));
    for (const Vec2i s : {Vec2i{0, 0}, Vec2i{2, 3}, Vec2i{2, 5}, Vec2i{2, 4}, Vec2i{0, 5}})
        EXPECT_FALSE(Has(squares, s)) << s.x << "," << s.y;
    EXPECT_EQ(squares.size(), 27u - 5u);
}

TEST_F(Spawning, InCheckOnlyBlockingSquaresInTheDropZone) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    Put(CANNON, 1, 4, 4);  // along the file: (1, 4) and (2, 4) lie in the zone, (3, 4) does not
    view.UpdateBoardStats();
    const Piece* spy = Make(SPY, 0);
    EXPECT_EQ(view.CalculateSpawnPositions(spy, false), (std::vector<Vec2i>{{1, 4}, {2, 4}}));
    EXPECT_EQ(view.CalculateSpawnPositions(Make(FORTRESS, 0), true),
              (std::vector<Vec2i>{{1, 4}, {2, 4}}));

    Put(KNIGHT, 1, 2, 5);  // double check
    view.UpdateBoardStats();
    EXPECT_TRUE(view.CalculateSpawnPositions(spy, false).empty());

    NewView(9, 0);  // a leap check alone: the only candidate is the attacker's square
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    Put(KNIGHT, 1, 2, 5);
    view.UpdateBoardStats();
    EXPECT_TRUE(view.CalculateSpawnPositions(spy, false).empty());
    EXPECT_TRUE(view.CalculateSpawnPositions(nullptr, false).empty());
}

TEST_F(Spawning, AvailablePiecesIgnoreAKingInTheReserve) {
    Put(KING, 0, 0, 0);
    Put(PAWN, 0, 1, 1);
    view.spawnablePieces[0].Add(Make(KING, 0));
    view.spawnablePieces[0].Add(Make(SPY, 0));
    EXPECT_EQ(view.GetAvailablePiecesCount(0), 3);
    EXPECT_EQ(view.GetAvailablePiecesCount(1), 0);
}

}  // namespace
}  // namespace stackmate::test
