// Attack counts, direction codes, check lines, pins and General records of a board copy.
#include "rules_fixture.h"

namespace stackmate::test {
namespace {

using AttackMatrix = RulesTest;

TEST_F(AttackMatrix, RaysExamineRPlusOneSquaresAndEndAfterTheFirstOccupiedOne) {
    Put(KING, 0, 0, 8);
    Put(KING, 1, 8, 8);
    Put(ARCHER, 0, 0, 4);  // forward ray of range 2, then a long diagonal
    Put(CANNON, 0, 5, 0);
    Put(SPY, 0, 7, 0);  // own piece ends the cannon's forward ray
    Put(PAWN, 0, 2, 0);
    Put(PAWN, 1, 2, 0);  // an enemy top on tier 1 ends the backward ray
    view.UpdateBoardStats();

    EXPECT_EQ(view.piecesAttacks.At({0, 4}),
              (std::vector<Vec2i>{{1, 4}, {2, 4}, {3, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}}));
    // Direction codes only where range is left beyond the square.
    EXPECT_EQ(view.attacks[0][1][4].directions, 64);
    EXPECT_EQ(view.attacks[0][2][4].directions, 64);
    EXPECT_EQ(view.attacks[0][3][4].directions, 0);
    EXPECT_EQ(view.attacks[0][4][8].directions, 32);

    EXPECT_EQ(view.piecesAttacks.At({5, 0}), (std::vector<Vec2i>{{6, 0},
                                                                 {7, 0},
                                                                 {4, 0},
                                                                 {3, 0},
                                                                 {2, 0},
                                                                 {5, 1},
                                                                 {5, 2},
                                                                 {5, 3},
                                                                 {5, 4},
                                                                 {5, 5},
                                                                 {5, 6},
                                                                 {5, 7},
                                                                 {5, 8}}));
    EXPECT_EQ(view.attacks[0][7][0].attacks, 1);  // an own piece is defended
    EXPECT_EQ(view.attacks[0][8][0].attacks, 0);
    EXPECT_EQ(view.attacks[0][1][0].attacks, 0);
    // The spy's forward step is inactive; its backward leap and the cannon both count.
    EXPECT_EQ(view.piecesAttacks.At({7, 0}), (std::vector<Vec2i>{{6, 0}}));
    EXPECT_EQ(view.attacks[0][6][0].attacks, 2);
    // The covered pawn at (2, 0) does not attack; the enemy pawn on top does.
    EXPECT_EQ(view.attacks[0][3][0].attacks, 1);
    // The enemy pawn on tier 1 uses its tier-1 diagonals (one is off the board) and, its tier
    // being additive, the forward step of tier 0.
    EXPECT_EQ(view.piecesAttacks.At({2, 0}), (std::vector<Vec2i>{{1, 1}, {1, 0}}));
    // Keys in x-major order.
    EXPECT_EQ(view.piecesAttacks.Keys(),
              (std::vector<Vec2i>{{0, 4}, {0, 8}, {2, 0}, {5, 0}, {7, 0}, {8, 8}}));
}

TEST_F(AttackMatrix, CountsManyReachesWithoutWrapping) {
    PatternTable table{};
    table[SPY].moves[0].pos.assign(130, Vec3i{1, 0, 0});
    const RulePatterns rules(table);
    view.SetPatterns(&rules);
    Put(SPY, 0, 3, 3);
    view.UpdateBoardStats();
    EXPECT_EQ(view.attacks[0][4][3].attacks, 130);
}

TEST_F(AttackMatrix, CheckLinesPerAttackingStep) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    Put(CANNON, 1, 4, 4);  // checks along the file from distance 4
    view.UpdateBoardStats();
    ASSERT_EQ(view.chessZones[0].size(), 1u);
    EXPECT_EQ(view.chessZones[0][0], Restrictions({-1, 0}, 0, 4));
    EXPECT_TRUE(view.chessZones[1].empty());

    Put(KNIGHT, 1, 2, 5);  // and a leap: a point at the attacker
    view.UpdateBoardStats();
    EXPECT_EQ(view.attacks[1][0][4].attacks, 2);
    EXPECT_EQ(view.chessZones[0],
              (std::vector<Restrictions>{Restrictions({2, 5}, 0, 0), Restrictions({-1, 0}, 0, 4)}));
    EXPECT_TRUE(view.NotInChessZone(0, {2, 4}));              // on the line, not on the point
    EXPECT_TRUE(view.NotInChessZone(0, {2, 5}));              // on the point, not on the line
    EXPECT_FALSE(BoardView(9, 0).NotInChessZone(0, {5, 5}));  // no line refuses anything
}

TEST_F(AttackMatrix, PinComesFromTheFirstDirectionThatLeadsToTheKing) {
    Put(KING, 0, 2, 2);
    Put(KING, 1, 8, 2);
    Piece* shield = Put(MUSKETEER, 0, 3, 3);
    Put(CANNON, 1, 3, 0);     // its ray over (3, 3) has code 8: it does not lead to the king
    Put(MUSKETEER, 1, 6, 6);  // code 4: it does
    view.UpdateBoardStats();

    EXPECT_EQ(view.attacks[1][3][3].directions, 8 | 4);
    const auto pin = view.GetRestrictions(0, {3, 3});
    ASSERT_TRUE(pin.has_value());
    EXPECT_EQ(*pin, Restrictions({-1, -1}, 2, 6));
    EXPECT_EQ(MovesOf(3, 3), (std::vector<Vec2i>{{4, 4}, {5, 5}, {6, 6}}));
    EXPECT_EQ(Sorted(view.CalculateMoves(shield, 3, 3, 0)),
              (std::vector<Vec2i>{{4, 4}, {5, 5}, {6, 6}}));

    // On tier 1 of a tower the same piece is free: moving it leaves the tower in the way.
    NewView(9, 0);
    Put(KING, 0, 2, 2);
    Put(KING, 1, 8, 2);
    Put(PAWN, 0, 3, 3);
    Put(MUSKETEER, 0, 3, 3);
    Put(MUSKETEER, 1, 6, 6);
    EXPECT_TRUE(Has(MovesOf(3, 3), {4, 2}));
}

TEST_F(AttackMatrix, PinRangeIsTheAttackersFirstStep) {
    struct Case {
        PIECE_TYPE attacker;
        bool pinned;
    };
    // Both attack the cannon on (4, 4) along the diagonal towards the king on (2, 6); the
    // archer's first step has range 2 (its attacker is 4 away), the musketeer's range 8.
    for (const Case c : {Case{ARCHER, false}, Case{MUSKETEER, true}}) {
        NewView(9, 0);
        Put(KING, 0, 2, 6);
        Put(KING, 1, 8, 8);
        Put(CANNON, 0, 4, 4);
        Put(c.attacker, 1, 6, 2);
        const std::vector<Vec2i> moves = MovesOf(4, 4);
        EXPECT_EQ(view.GetRestrictions(0, {4, 4}).has_value(), c.pinned) << c.attacker;
        EXPECT_EQ(Has(moves, {4, 5}), !c.pinned) << c.attacker;
        EXPECT_EQ(Has(view.movablePieces[0], {4, 4}), !c.pinned) << c.attacker;
    }
}

TEST_F(AttackMatrix, PinSearchThatFindsNoAttackerReportsNoPin) {
    Put(KING, 0, 4, 4);
    Put(SPY, 0, 1, 1);
    view.UpdateBoardStats();
    // A stale code over (1, 1) pointing at the king, with nothing behind it on the board.
    view.attacks[1][1][1].directions = Attack::EncodeDirections(1, 1);
    EXPECT_FALSE(view.GetRestrictions(0, {1, 1}).has_value());
}

TEST_F(AttackMatrix, GeneralLeapsAreBlockedFromBehindAndRecordPins) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 4, 4);
    Put(PAWN, 0, 2, 4);
    Put(PAWN, 0, 2, 4);
    Put(GENERAL, 0, 2, 4);  // on tier 2
    Piece* blocker = Put(FORTRESS, 1, 3, 4);
    Put(SPY, 0, 1, 6);  // behind (2, 6): blocks the sideways leap
    view.UpdateBoardStats();

    // Tier-2 steps first (two blocked), then the added tiers, which are never blocked.
    EXPECT_EQ(view.piecesAttacks.At({2, 4}),
              (std::vector<Vec2i>{{4, 5}, {4, 3}, {3, 5}, {3, 3}, {3, 4}, {2, 5}, {2, 3}, {1, 4}}));
    EXPECT_EQ(view.attacks[0][4][4].attacks, 0);
    EXPECT_EQ(view.GeneralBugs[1], (std::vector<Restrictions>{Restrictions({3, 4}, 2, 4)}));
    EXPECT_TRUE(view.GeneralBugs[0].empty());

    // The blocker may only move onto the General's square; the bulk derivation ignores it.
    EXPECT_TRUE(view.CalculateMoves(blocker, 3, 4, 0).empty());
    EXPECT_EQ(Sorted(view.GetPieceMoves({3, 4})), (std::vector<Vec2i>{{3, 3}, {3, 5}}));

    // Blocked by a tower: no record.
    Put(PAWN, 1, 3, 4);
    view.UpdateBoardStats();
    EXPECT_TRUE(view.GeneralBugs[1].empty());
    EXPECT_EQ(view.attacks[0][4][4].attacks, 0);
}

}  // namespace
}  // namespace stackmate::test
