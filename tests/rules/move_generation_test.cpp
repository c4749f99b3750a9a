// Legal destinations of pieces on a board copy, from both the bulk derivation and CalculateMoves.
#include "rules_fixture.h"

namespace stackmate::test {
namespace {

using MoveGeneration = RulesTest;

TEST_F(MoveGeneration, CaptainOnATowerMovesAsTheKindBelowIt) {
    // Owner 0 above an enemy knight, owner 1 above its own knight (the backward step mirrors).
    struct Case {
        int captainOwner, knightOwner;
        Vec2i backStep;
    };
    for (const Case c : {Case{0, 1, {3, 4}}, Case{1, 1, {5, 4}}}) {
        NewView(9, 0);
        Put(KING, 0, 0, 0);
        Put(KING, 1, 8, 8);
        Put(KNIGHT, c.knightOwner, 4, 4);
        Piece* captain = Put(CAPTAIN, c.captainOwner, 4, 4);
        std::vector<Vec2i> expected{{6, 5}, {6, 3}, {5, 6}, {5, 2},    {3, 6},
                                    {3, 2}, {2, 5}, {2, 3}, c.backStep};
        EXPECT_EQ(MovesOf(4, 4), Sorted(expected)) << c.captainOwner;
        EXPECT_EQ(Sorted(view.CalculateMoves(captain, 4, 4, 1)), Sorted(expected));
    }
    // On tier 0 it uses its own row.
    NewView(9, 0);
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Put(CAPTAIN, 0, 1, 4);
    EXPECT_EQ(MovesOf(1, 4), (std::vector<Vec2i>{{2, 3}, {2, 5}}));
}

TEST_F(MoveGeneration, FortressTakesOnlyLoneEnemiesWhileACaptainOnItMayStack) {
    auto setUp = [&](bool captainOnTop) {
        NewView(9, 0);
        Put(KING, 0, 0, 0);
        Put(KING, 1, 8, 8);
        Put(FORTRESS, 0, 4, 4);
        if (captainOnTop) Put(CAPTAIN, 0, 4, 4);
        Put(PAWN, 0, 5, 4);  // own lone piece
        Put(PAWN, 1, 4, 5);  // lone enemy piece
        Put(PAWN, 0, 4, 3);
        Put(SPY, 1, 4, 3);  // enemy piece on tier 1
    };
    setUp(false);
    EXPECT_EQ(MovesOf(4, 4), (std::vector<Vec2i>{{3, 4}, {4, 5}}));
    setUp(true);
    EXPECT_EQ(MovesOf(4, 4), (std::vector<Vec2i>{{3, 4}, {4, 3}, {4, 5}, {5, 4}}));
}

TEST_F(MoveGeneration, KingTargetsDependOnTheFormat) {
    struct Case {
        int format;
        std::vector<Vec2i> moves;
    };
    const std::vector<Vec2i> empties{{3, 3}, {3, 4}, {3, 5}, {5, 3}, {5, 5}};
    std::vector<Vec2i> all = empties;
    all.insert(all.end(), {{4, 3}, {4, 5}, {5, 4}});
    for (const Case& c : {Case{0, empties}, Case{1, empties}, Case{2, all}}) {
        NewView(9, c.format);
        Piece* king = Put(KING, 0, 4, 4);
        Put(KING, 1, 8, 8);
        Put(PAWN, 0, 5, 4);
        Put(SPY, 1, 5, 4);   // enemy on tier 1
        Put(PAWN, 0, 4, 5);  // own lone piece
        Put(PAWN, 0, 4, 3);
        Put(PAWN, 0, 4, 3);  // own tower of two
        EXPECT_EQ(MovesOf(4, 4), Sorted(c.moves)) << "format " << c.format;
        EXPECT_EQ(Sorted(view.CalculateMoves(king, 4, 4, 0)), Sorted(c.moves));
    }
}

TEST_F(MoveGeneration, KingDoesNotRetreatAlongTheRayThatChecksIt) {
    for (const bool onTower : {false, true}) {
        NewView(9, 0);
        if (onTower) Put(PAWN, 0, 4, 4);
        Piece* king = Put(KING, 0, 4, 4);
        Put(KING, 1, 8, 8);
        Put(CANNON, 1, 8, 4);
        const std::vector<Vec2i> moves = MovesOf(4, 4);
        EXPECT_EQ(view.attacks[1][4][4].attacks, 1);
        EXPECT_FALSE(Has(moves, {5, 4}));  // attacked
        EXPECT_EQ(Has(moves, {3, 4}), onTower) << "on tower " << onTower;
        EXPECT_TRUE(Has(moves, {4, 3}));
        EXPECT_TRUE(Has(moves, {3, 5}));
        EXPECT_EQ(moves.size(), onTower ? 7u : 6u);
        EXPECT_EQ(Sorted(view.CalculateMoves(king, 4, 4, onTower ? 1 : 0)), moves);
    }
}

TEST_F(MoveGeneration, InCheckOnlySquaresOnEveryCheckLineAreDestinations) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    Put(CANNON, 1, 4, 4);
    Piece* slider = Put(MUSKETEER, 0, 1, 3);  // crosses the line once, on (2, 4)
    Put(KNIGHT, 0, 2, 3);                     // can take the attacker
    Put(CANNON, 0, 6, 0);  // crosses (6, 4), which lies beyond the attacker: off the line
    EXPECT_EQ(MovesOf(1, 3), (std::vector<Vec2i>{{2, 4}}));
    EXPECT_EQ(MovesOf(2, 3), (std::vector<Vec2i>{{4, 4}}));
    EXPECT_TRUE(MovesOf(6, 0).empty());
    EXPECT_EQ(view.CalculateMoves(slider, 1, 3, 0), (std::vector<Vec2i>{{2, 4}}));
    EXPECT_EQ(Sorted(view.GetPieceMoves({0, 4})), (std::vector<Vec2i>{{0, 3}, {0, 5}, {1, 5}}));

    // Double check: no other piece may move.
    Put(KNIGHT, 1, 2, 5);
    view.UpdateBoardStats();
    EXPECT_EQ(view.movablePieces[0], (std::vector<Vec2i>{{0, 4}}));
    EXPECT_EQ(Sorted(view.GetPieceMoves({0, 4})), (std::vector<Vec2i>{{0, 3}, {0, 5}, {1, 5}}));
}

TEST_F(MoveGeneration, SlidersStackOnOwnTowersBelowFullAndDefendFullOnes) {
    for (const int height : {2, 3}) {
        NewView(9, 0);
        Put(KING, 0, 0, 8);
        Put(KING, 1, 8, 8);
        Piece* cannon = Put(CANNON, 0, 0, 0);
        for (int i = 0; i < height; ++i)
            Put(PAWN, 0, 3, 0);
        const std::vector<Vec2i> moves = MovesOf(0, 0);
        EXPECT_TRUE(Has(moves, {2, 0}));
        EXPECT_EQ(Has(moves, {3, 0}), height == 2);
        EXPECT_FALSE(Has(moves, {4, 0}));
        EXPECT_EQ(view.attacks[0][3][0].pieces, (std::vector<Piece*>{cannon}));
        // The covered squares include own pieces of any height.
        EXPECT_TRUE(Has(view.CalculatePieceAttacks(cannon, 0, 0, 0), {3, 0}));
    }
}

TEST_F(MoveGeneration, APieceOnAnEnemyThatWouldReachTheKingMayNotLeaveIt) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    Put(PAWN, 1, 1, 4);  // its forward step lands on the king
    Piece* cannon = Put(CANNON, 0, 1, 4);
    view.UpdateBoardStats();
    EXPECT_TRUE(view.CalculateMoves(cannon, 1, 4, 1).empty());
    EXPECT_FALSE(view.CalculatePieceAttacks(cannon, 1, 4, 1).empty());
    // The bulk derivation does not apply this rule.
    EXPECT_TRUE(Has(view.GetPieceMoves({1, 4}), {1, 5}));
    EXPECT_TRUE(view.GetPieceMoves({5, 5}).empty());  // nothing stored there
}

}  // namespace
}  // namespace stackmate::test
