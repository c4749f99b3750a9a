// The small records of the rules: attack cells, restrictions, reserves, turn notation.
#include <gtest/gtest.h>

#include "rules_fixture.h"

#include "rules/attack.h"
#include "rules/player_turns.h"
#include "rules/restrictions.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {
namespace {

// Only a single step to a neighbouring square has a bit; (0, 0) and longer offsets such as (2, 1)
// or (0, 2) encode to 0 rather than being shortened to a direction.
TEST(Attack, EncodesDirectionsAndListsThemFromBit128Down) {
    struct Case {
        int x, y;
        uint8_t code;
    };
    for (const Case c : {Case{0, 0, 0}, Case{2, 1, 0}, Case{1, -1, 128}, Case{-1, 1, 1},
                         Case{1, 0, 64}, Case{0, -1, 16}, Case{-1, -1, 4}, Case{0, 2, 0}})
        EXPECT_EQ(Attack::EncodeDirections(c.x, c.y), c.code) << c.x << "," << c.y;

    Attack cell(0x41, 0);
    // 0x41 is 64 + 1, so the list holds (1, 0) first and (-1, 1) last.
    EXPECT_EQ(cell.GetDirections(), (std::vector<Vec2i>{{1, 0}, {-1, 1}}));
    Attack all(0xFF, 0);
    const std::vector<Vec2i> order = all.GetDirections();
    ASSERT_EQ(order.size(), 8u);
    // Encoding each listed step again must give 128, 64, 32 and so on down to 1, which ties the
    // list order to the bits and shows that no two directions share one.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Attack::EncodeDirections(order[i].x, order[i].y), 128 >> i);

    EXPECT_TRUE(Attack(8, 0).Contains({0, 1}));
    EXPECT_FALSE(Attack(16, 0).Contains({0, 1}));
    // Even with every bit set, (2, 2) is not contained: the offset must itself be one step.
    EXPECT_FALSE(Attack(0xFF, 0).Contains({2, 2}));
}

// The lists are copied but the pieces are not: the clone's first entry still points at a, so a
// change to that Piece shows through both cells.
TEST(Attack, CloneHasItsOwnListsAndResetClearsInPlace) {
    Piece a, b;
    Attack cell(3, 2, {&a}, {{1, 1}});
    Attack copy = cell.Clone();
    copy.pieces.push_back(&b);
    copy.positions.push_back({2, 2});
    EXPECT_EQ(cell.pieces.size(), 1u);
    EXPECT_EQ(copy.directions, 3);
    EXPECT_EQ(copy.attacks, 2);
    EXPECT_EQ(copy.pieces[0], &a);

    const Attack* address = &cell;
    cell.Reset();
    EXPECT_EQ(address, &cell);
    EXPECT_EQ(cell.directions, 0);
    EXPECT_EQ(cell.attacks, 0);
    EXPECT_TRUE(cell.pieces.empty());
    EXPECT_TRUE(cell.positions.empty());
}

TEST(Restrictions, IsMoveAllowedOnLinesAndPoints) {
    struct Case {
        Restrictions r;
        Vec2i coords, newPos;
        bool allowed;
    };
    // The two numbers bound x along the line, or y when the direction has no x part, as in file.
    // The lower bound is itself allowed: from (5, 5) the diagonal reaches (2, 2), while (6, 6)
    // lies past 5.
    const Restrictions diagonal({1, 1}, 2, 5);
    const Restrictions file({0, -1}, 1, 4);
    const Restrictions rank({1, 0}, 3, 6);
    // With both bounds 0 the vector is a square, not a direction, and only that square is allowed,
    // wherever the piece stands.
    const Restrictions point({4, 7}, 0, 0);
    const Restrictions stride({2, 1}, 0, 8);  // a ray of (2, 1) strides ending on (8, 4)
    for (const Case c : {
             Case{diagonal, {5, 5}, {3, 3}, true},
             Case{diagonal, {5, 5}, {3, 4}, false},
             Case{diagonal, {5, 5}, {6, 6}, false},
             Case{diagonal, {5, 5}, {2, 2}, true},
             Case{Restrictions({1, -1}, 2, 5), {5, 5}, {3, 7}, true},
             Case{Restrictions({1, -1}, 2, 5), {5, 5}, {3, 3}, false},
             Case{file, {2, 4}, {2, 1}, true},
             Case{file, {2, 4}, {2, 0}, false},
             Case{file, {2, 4}, {3, 2}, false},
             Case{rank, {6, 2}, {3, 2}, true},
             Case{rank, {6, 2}, {3, 3}, false},
             Case{point, {0, 0}, {4, 7}, true},
             Case{point, {0, 0}, {4, 6}, false},
             Case{stride, {8, 4}, {6, 3}, true},
             Case{stride, {8, 4}, {2, 1}, true},
             Case{stride, {8, 4}, {6, 2}, false},
         })
        EXPECT_EQ(c.r.IsMoveAllowed(c.coords, c.newPos), c.allowed)
            << c.newPos.x << "," << c.newPos.y;
}

// The king may stand at either end of the range, and the walk leaves from his square, which is not
// listed. The sign of the direction does not decide the way: with (0, -1) and the king on y = 2
// the squares still run up to y = 6.
TEST(Restrictions, SpawnSquaresRunFromTheKingToTheAttackerInsideTheDropZone) {
    // Player 1's king on (8, 4) checked along the rank from (4, 4): only x > 5 may be used.
    EXPECT_EQ(Restrictions({1, 0}, 4, 8).GetSpawnRestrictions(1, {8, 4}),
              (std::vector<Vec2i>{{7, 4}, {6, 4}}));
    // Player 0's king on (0, 2) checked along the file from (0, 6): the attacker's square last.
    EXPECT_EQ(Restrictions({0, -1}, 2, 6).GetSpawnRestrictions(0, {0, 2}),
              (std::vector<Vec2i>{{0, 3}, {0, 4}, {0, 5}, {0, 6}}));
    // A leap check: the attacker's square, when it lies in the zone.
    EXPECT_EQ(Restrictions({2, 3}, 0, 0).GetSpawnRestrictions(0, {0, 2}),
              (std::vector<Vec2i>{{2, 3}}));
    // Player 0's zone ends at x = 2, so the attacker on (3, 3) is out of reach and the list is
    // empty.
    EXPECT_TRUE(Restrictions({3, 3}, 0, 0).GetSpawnRestrictions(0, {1, 2}).empty());
    // A ray of (2, 1) strides from (0, 0) onto (8, 4): the walk stops at the attacker instead of
    // running eight strides off the board.
    EXPECT_EQ(Restrictions({2, 1}, 0, 8).GetSpawnRestrictions(0, {8, 4}),
              (std::vector<Vec2i>{{2, 1}, {0, 0}}));
}

TEST(UnassignedPieces, QueuesByKindInArrivalOrder) {
    Piece king = test::MakePiece(KING, 0);
    Piece pawn1 = test::MakePiece(PAWN, 0);
    Piece pawn2 = test::MakePiece(PAWN, 0);
    Piece spy = test::MakePiece(SPY, 0);
    Piece promoted = test::MakePiece(PROMOTED_PAWN, 0);
    UnassignedPieces reserve;
    reserve.Add(&king);
    reserve.Add(&pawn1);
    reserve.Add(&pawn2);
    reserve.Add(&spy);
    reserve.Add(&promoted);  // no queue: ignored

    EXPECT_EQ(reserve.PiecesLeft(), 3);  // the king is not counted
    EXPECT_EQ(reserve.PiecesLeft(KING), 1);
    // Slot 0 is the pawn, as the king has no slot here; a kind's slot is its number less one.
    EXPECT_EQ(reserve.GetElementsCount(), (std::array<int, 12>{2, 0, 1}));
    // One piece stands for each kind in reserve, the earliest to arrive, and the king is left out.
    EXPECT_EQ(reserve.GetTypesList(), (std::vector<Piece*>{&pawn1, &spy}));
    EXPECT_EQ(reserve.GetIdByType(KING), 0);
    EXPECT_EQ(reserve.GetIdByType(SPY), 2);
    // The id counts the non-empty kinds up to the one asked for, without the king. The spy gets 2
    // for pawn and spy; the fortress, with an empty queue, gets the pawn's 1, so an id does not
    // prove that a piece is there.
    EXPECT_EQ(reserve.GetIdByType(FORTRESS), 1);

    // The clone must be taken before the calls below, because GetByElement and GetByType remove
    // the piece they return.
    UnassignedPieces copy = reserve.Clone();
    EXPECT_EQ(reserve.GetByElement(0), nullptr);
    // Elements are numbered from 1 over the non-empty queues; king, pawn and spy make three, so 0
    // and 4 give null.
    EXPECT_EQ(reserve.GetByElement(4), nullptr);
    EXPECT_EQ(reserve.GetByElement(1), &king);  // the king's queue counts while it is there
    EXPECT_EQ(reserve.GetByElement(1), &pawn1);
    EXPECT_EQ(reserve.GetByType(PAWN), &pawn2);
    EXPECT_EQ(reserve.GetByType(PAWN), nullptr);
    EXPECT_EQ(reserve.GetByType(PROMOTED_PAWN), nullptr);
    // King and pawn queues are now empty, so the spy has moved up to element 1.
    EXPECT_EQ(reserve.GetByElement(1), &spy);

    EXPECT_EQ(copy.PiecesLeft(), 3);  // the clone's queues are its own
    EXPECT_EQ(copy.GetByType(PAWN), &pawn1);
    copy.Reset();
    // PiecesLeft without a kind skips the king, so his queue is asked for separately to show that
    // Reset emptied it too.
    EXPECT_EQ(copy.PiecesLeft(KING) + copy.PiecesLeft(), 0);
}

}  // namespace
}  // namespace stackmate
