#include <gtest/gtest.h>

#include "scene/markers.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "scene/table_test_controller.h"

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
            Node* button = menu.panel->AddChild("button");
            button->image.emplace();
            button->AddChild("count")->label.emplace();
        }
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

// Each type keeps its button, so the piece under the pointer never moves away when a type
// runs out: an empty type stays as a dimmed slot that cannot be pressed.
TEST_F(ReserveMenuTest, EveryTypeKeepsItsButtonAndAnEmptyOneIsADimmedSlot) {
    std::vector<int> counts(12, 0);
    counts[PAWN - 1] = 9;
    counts[SPY - 1] = 2;
    menu.UpdateMenu(counts);
    for (int type = 1; type <= 12; ++type) {
        SCOPED_TRACE(type);
        const bool present = type == PAWN || type == SPY;
        Node* button = menu.Button(type);
        EXPECT_TRUE(button->active);
        EXPECT_EQ(button->image->picture, "icon/" + std::to_string(type));
        EXPECT_EQ(button->image->tint,
                  present ? MENU_PieceSpawner::UNMARKED : MENU_PieceSpawner::EMPTY);
        EXPECT_EQ(button->Child(0)->active, present) << "no count on an empty slot";
        EXPECT_EQ(button->pointer->enabled, present);
        EXPECT_EQ(menu.ElementOfButton(type), type == PAWN ? 1 : type == SPY ? 2 : 0);
    }
    EXPECT_EQ(Count(SPY), "2");
    EXPECT_EQ(menu.Button(1)->Child(0)->label->color, menu.color);

    // The spy's button picks the second type still present, and only it stays bright.
    game.InReserve(PAWN, 0);
    Piece* spy = game.InReserve(SPY, 0);
    game.spawnSquares = {{0, 0}};
    menu.Button(SPY)->pointer->onEvent({platform::PointerEventKind::Click, {}, {}, 0});
    EXPECT_EQ(table.selected, spy);
    EXPECT_EQ(menu.Button(SPY)->image->tint, MENU_PieceSpawner::UNMARKED);
    EXPECT_EQ(menu.Button(PAWN)->image->tint, MENU_PieceSpawner::DIMMED);
    EXPECT_EQ(menu.Button(FORTRESS)->image->tint, MENU_PieceSpawner::EMPTY);
    menu.ClickEvt(2);
    EXPECT_EQ(table.selected, nullptr);
    // A press on an empty slot picks nothing.
    menu.Button(FORTRESS)->pointer->onEvent({platform::PointerEventKind::Click, {}, {}, 0});
    EXPECT_EQ(table.selected, nullptr);

    // The pawns run out: the spy stays where it was.
    counts[PAWN - 1] = 0;
    menu.UpdateMenu(counts);
    EXPECT_EQ(menu.Button(SPY)->image->picture, "icon/3");
    EXPECT_EQ(menu.Button(PAWN)->image->tint, MENU_PieceSpawner::EMPTY);
    EXPECT_EQ(menu.ElementOfButton(SPY), 1);
    counts[PAWN - 1] = 1;
    menu.UpdateMenu(counts);
    EXPECT_EQ(menu.Button(PAWN)->image->tint, MENU_PieceSpawner::UNMARKED) << "bright again";
}

TEST_F(ReserveMenuTest, PressingAButtonPicksThatPieceAndMarksIt) {
    // Button k stands for kind k: the fake reserve holds kinds 1 and 2 as its elements 1 and 2.
    game.InReserve(PAWN, 0);
    Piece* fortress = game.InReserve(FORTRESS, 0);
    game.spawnSquares = {{0, 0}};
    menu.Button(2)->pointer->onEvent({platform::PointerEventKind::Click, {}, {}, 0});
    EXPECT_EQ(table.selected, fortress);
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
    game.spawnSquares = {{0, 0}};
    game.canSelect = false;
    menu.ClickEvt(1);
    EXPECT_EQ(table.selected, nullptr);
}

}  // namespace
}  // namespace stackmate
