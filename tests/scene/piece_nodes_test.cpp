// The piece nodes mark a tower's top piece with the tower's height.
#include "scene/piece_nodes.h"

#include <gtest/gtest.h>

#include "scene/table_test_controller.h"

namespace stackmate {
namespace {

using platform::Node;

// The height a piece's badge shows, or 0 when it shows none.
int Badge(const PieceNodes& nodes, const Piece* piece) {
    const Node* node = nodes.NodeOf(piece);
    // The order matters: a child is read only once one is known to exist, and an inactive badge
    // counts as 0 whatever its label says.
    if (node == nullptr || node->ChildCount() == 0 || !node->Child(0)->active) return 0;
    return std::stoi(node->Child(0)->label->text);
}

TEST(PieceNodesTest, OnlyTheTopPieceOfATowerShowsItsHeight) {
    Node root("Pieces");
    test::TableTestController game;
    PieceNodes nodes;
    nodes.parent = &root;
    nodes.controller = &game;
    Piece* single = game.Put(PAWN, 0, {0, 0});
    Piece* bottom = game.Put(PAWN, 0, {2, 2});
    // The other side's pawn on the same square makes a tower of two: the height counts pieces of
    // both owners.
    Piece* middle = game.Put(PAWN, 1, {2, 2});
    nodes.Sync();
    EXPECT_EQ(Badge(nodes, single), 0);
    EXPECT_EQ(Badge(nodes, bottom), 0);
    EXPECT_EQ(Badge(nodes, middle), 2);

    Piece* top = game.Put(KNIGHT, 0, {2, 2});
    // The nodes are synced again after each change on the board, before the badges are read.
    nodes.Sync();
    EXPECT_EQ(Badge(nodes, middle), 0) << "covered now";
    EXPECT_EQ(Badge(nodes, top), 3);
    EXPECT_GT(nodes.NodeOf(top)->Child(0)->sortingOrder, nodes.NodeOf(top)->sortingOrder);

    // The tower is taken apart from the top, leaving one piece on {2, 2} and making two on {0, 0}.
    game.Lift(top);
    game.Lift(middle);
    game.Land(middle, {0, 0});
    nodes.Sync();
    EXPECT_EQ(Badge(nodes, middle), 2) << "moved onto the single pawn";
    EXPECT_EQ(Badge(nodes, bottom), 0) << "alone again";
}

}  // namespace
}  // namespace stackmate
