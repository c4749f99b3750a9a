/*
 * Exercises the bare board: a grid of towers that stores piece addresses, with piece counts per
 * owner and king squares kept beside it. Adding and removing maintain those side values step by
 * step, so they can drift from the cells, and the tests check them separately. The last test fills
 * a board from a foreign table instead, where the caller supplies counts and king squares.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace stackmate {
namespace {

TEST(Board, AddAndRemoveKeepCountsAndKingSquares) {
    Board board(9);
    Piece pawn = test::MakePiece(PAWN, 0);
    Piece spy = test::MakePiece(SPY, 1);
    Piece knight = test::MakePiece(KNIGHT, 1);
    Piece king = test::MakePiece(KING, 1);

    EXPECT_TRUE(board.AddPiece(&pawn, 1, 1, 0));
    EXPECT_TRUE(board.AddPiece(&spy, 1, 1, 0));  // overwrites silently and counts the new one
    EXPECT_EQ(board.GetPiece(1, 1), &spy);
    // The overwritten pawn is still counted for owner 0 although it left the table. A caller that
    // captures has to remove the old piece first.
    EXPECT_EQ(board.piecesCount, (std::array<int, 2>{1, 1}));

    // Tiers run from 0 to 2 and squares from 0 to 8 here. A refused add returns false and changes
    // no count.
    EXPECT_FALSE(board.AddPiece(&knight, 1, 1, 3));
    EXPECT_FALSE(board.AddPiece(&knight, 9, 0, 0));
    EXPECT_FALSE(board.AddPiece(&knight, 0, -1, 0));
    EXPECT_EQ(board.piecesCount, (std::array<int, 2>{1, 1}));

    // A tower of three loses its top piece only.
    EXPECT_TRUE(board.AddPiece(&pawn, 4, 4, 0));
    EXPECT_TRUE(board.AddPiece(&knight, 4, 4, 1));
    EXPECT_TRUE(board.AddPiece(&spy, 4, 4, 2));
    EXPECT_EQ(board.GetPieceWithTier(4, 4), (std::pair<Piece*, int>{&spy, 2}));
    EXPECT_EQ(board.GetStack(4, 4), (std::vector<Piece*>{&pawn, &knight, &spy}));
    EXPECT_EQ(board.RemovePiece(Vec2i{4, 4}), &spy);
    EXPECT_EQ(board.GetTowerTier(4, 4), 1);
    EXPECT_EQ(board.GetSubpiece(4, 4), &pawn);
    // The three adds raised the counts from 1 and 1 to 2 and 3; removing the spy, the top piece,
    // takes one from owner 1.
    EXPECT_EQ(board.piecesCount, (std::array<int, 2>{2, 2}));
    EXPECT_EQ(board.RemovePiece(Vec2i{5, 5}), nullptr);

    // Clearing a cell leaves the counts alone.
    EXPECT_EQ(board.RemovePiece(Vec3i{4, 4, 1}), nullptr);
    // With the knight's cell cleared, just the pawn on tier 0 is left, and a lone piece has
    // nothing beneath it.
    EXPECT_EQ(board.GetTowerTier(4, 4), 0);
    EXPECT_EQ(board.GetSubpiece(4, 4), nullptr);
    EXPECT_EQ(board.piecesCount, (std::array<int, 2>{2, 2}));

    EXPECT_TRUE(board.AddPiece(&king, 7, 3, 0));
    EXPECT_EQ(board.kingPos[1], (Vec2i{7, 3}));
    EXPECT_EQ(board.RemovePiece(Vec2i{7, 3}), &king);
    EXPECT_EQ(board.kingPos[1], (Vec2i{7, 3}));  // stays until the king is added again
}

TEST(Board, QueriesStayInsideTheBoard) {
    // On a board of 8 the coordinate 8 is already outside, though a board of 9 would accept it.
    Board board(8);
    Piece pawn = test::MakePiece(PAWN, 1);
    Piece spy = test::MakePiece(SPY, 0);
    board.AddPiece(&pawn, 7, 7, 0);
    board.AddPiece(&spy, 0, 2, 0);

    EXPECT_FALSE(board.IsPiece(-1, 0));
    EXPECT_FALSE(board.IsPiece(8, 7));
    EXPECT_TRUE(board.IsPiece(7, 7));
    EXPECT_EQ(board.GetPiece(0, 0, 3), nullptr);
    EXPECT_EQ(board.GetPiece(8, 0, 0), nullptr);
    EXPECT_EQ(board.GetTowerTier(8, 8), -1);
    EXPECT_TRUE(board.ContainsPawn(7, 7, 1));
    EXPECT_FALSE(board.ContainsPawn(7, 7, 0));
    EXPECT_TRUE(board.IsPositionOnSpawn({7, 3}, 1));
    EXPECT_FALSE(board.IsPositionOnSpawn({8, 3}, 1));
    EXPECT_TRUE(board.IsPositionOnSpawn({2, 3}, 0));
    EXPECT_FALSE(board.IsPositionOnSpawn({3, 3}, 0));
    EXPECT_EQ(board.GetSelectablePieces(), (std::vector<Vec2i>{{0, 2}, {7, 7}}));
    EXPECT_TRUE(board.ValidatePos(7, 7, 2));
    EXPECT_FALSE(board.ValidatePos(7, 7, 3));
}

TEST(Board, UpdateBoardTakesTheLiveTableAndTheKingsSquares) {
    Board live(9);
    Piece king0 = test::MakePiece(KING, 0);
    Piece king1 = test::MakePiece(KING, 1);
    // Writing to the cells directly bypasses AddPiece, so this board's own counts and king squares
    // are not maintained.
    live.table[2][3][0] = &king0;
    live.table[6][5][1] = &king1;

    Board copy(8);
    copy.UpdateBoard(live.table, {Vec2i{2, 3}, Vec2i{6, 5}}, {4, 5});
    // The size stays that of the receiving board, even though the table comes from one of 9.
    EXPECT_EQ(copy.tiles, 8);
    EXPECT_EQ(copy.kingPos[0], (Vec2i{2, 3}));
    EXPECT_EQ(copy.kingPos[1], (Vec2i{6, 5}));
    // The counts are taken as given: 4 and 5, while the table holds only two kings.
    EXPECT_EQ(copy.piecesCount, (std::array<int, 2>{4, 5}));
    // The king is found on tier 1 even with tier 0 empty below it.
    EXPECT_EQ(copy.GetPiece(6, 5), &king1);

    const Board clone = copy.Clone();
    copy.RemovePiece(Vec2i{2, 3});
    EXPECT_EQ(clone.GetPiece(2, 3), &king0);
    EXPECT_EQ(clone.tiles, 8);
}

}  // namespace
}  // namespace stackmate
