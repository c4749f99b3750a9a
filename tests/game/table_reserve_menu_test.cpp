/*
 * Checks the reserve menu against a real table and a scripted controller. The fixture builds by
 * hand the node tree the menu works on, then each test either feeds it counts or presses buttons.
 * Results are read back from the nodes (active flag, picture, label, tint) and from the table's
 * selected piece.
 */
#include <gtest/gtest.h>

#include "game/markers.h"
#include "game/piece_spawner.h"
#include "game/table.h"
#include "game/table_test_controller.h"

namespace stackmate {
namespace {

using platform::Node;

class ReserveMenuTest : public ::testing::Test {
  protected:
    ReserveMenuTest() {
        table.controller = &game;
        table.MARKER_moves = Markers(root.AddChild("moves"), {}, 0);
        menu.panel = root.AddChild("panel");
        for (int i = 0; i < 12; ++i) {
            // Count() reads the label through Child(0), so the count must stay the button's first
            // child.
            Node* button = menu.panel->AddChild("button");
            button->image.emplace();
            button->AddChild("count")->label.emplace();
        }
        // Types run from 1 but the array from 0: type 3 has its picture "icon/3" at index 2.
        for (int type = 1; type <= 12; ++type)
            menu.sprite[type - 1] = "icon/" + std::to_string(type);
        menu.table = &table;
        menu.controller = &game;
        menu.color = {0.5f, 0.5f, 0.5f, 1};
        menu.Start();
    }
    std::string Count(int button) const { return menu.Button(button)->Child(0)->label->text; }

    Node root{"root"};
    test::TableTestController game;
    Table table;
    MENU_PieceSpawner menu;
};

TEST_F(ReserveMenuTest, ButtonKStandsForTheKthTypeStillInTheReserve) {
    // Indexed by type - 1. With only types 1 and 3 above zero, button 2 shows type 3, and buttons
    // 3 to 12 are hidden.
    std::vector<int> counts(12, 0);
    counts[PAWN - 1] = 9;
    counts[SPY - 1] = 2;
    menu.UpdateMenu(counts);
    EXPECT_TRUE(menu.Button(1)->active);
    EXPECT_EQ(menu.Button(1)->image->picture, "icon/1");
    EXPECT_EQ(Count(1), "9");
    EXPECT_TRUE(menu.Button(2)->active);
    EXPECT_EQ(menu.Button(2)->image->picture, "icon/3");
    EXPECT_EQ(Count(2), "2");
    for (int i = 3; i <= 12; ++i)
        EXPECT_FALSE(menu.Button(i)->active) << i;
    EXPECT_EQ(menu.Button(1)->Child(0)->label->color, menu.color);

    // With no type missing, button number and type agree again, and the buttons hidden above must
    // come back.
    counts.assign(12, 1);
    menu.UpdateMenu(counts);
    EXPECT_TRUE(menu.Button(12)->active);
    EXPECT_EQ(menu.Button(12)->image->picture, "icon/12");
}

TEST_F(ReserveMenuTest, PressingAButtonPicksThatPieceAndMarksIt) {
    game.InReserve(PAWN, 0);
    Piece* spy = game.InReserve(SPY, 0);
    game.spawnSquares = {{0, 0}};
    // This press goes through the button's own event handler; the later ones call ClickEvt
    // directly.
    menu.Button(2)->pointer->onEvent({platform::PointerEventKind::Click, {}, {}, 0});
    EXPECT_EQ(table.selected, spy);
    EXPECT_EQ(menu.Button(2)->image->tint, MENU_PieceSpawner::UNMARKED);
    EXPECT_EQ(menu.Button(1)->image->tint, MENU_PieceSpawner::DIMMED);

    // Pressing again returns the piece: no mark.
    menu.ClickEvt(2);
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(menu.Button(1)->image->tint, MENU_PieceSpawner::UNMARKED);

    // A type without spawn squares cannot be picked; a menu that may not pick ignores presses.
    game.spawnSquares.clear();
    menu.ClickEvt(1);
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(menu.Button(2)->image->tint, MENU_PieceSpawner::UNMARKED);
    // Squares are given back so that canSelect alone can refuse the next press.
    game.spawnSquares = {{0, 0}};
    game.canSelect = false;
    menu.ClickEvt(1);
    EXPECT_EQ(table.selected, nullptr);
}

}  // namespace
}  // namespace stackmate
