// The move list laid out in the rectangles the portrait and a side column give it.
#include "ui/move_list.h"

#include <gtest/gtest.h>

#include "settings/language.h"
#include "support/headless_test.h"
#include "widgets/clickable.h"

namespace stackmate {
namespace {

class MoveListTest : public test::HeadlessTest {
  protected:
    MoveListTest() {
        Language::Create().LoadLanguage(0);
        pawn.type = PAWN;
    }
    // `count` plain pawn moves.
    std::vector<PlayerTurns> Turns(int count) {
        std::vector<PlayerTurns> turns;
        for (int i = 0; i < count; ++i)
            turns.emplace_back(MOVE, &pawn, Vec3i{i % 8, 0, 0}, Vec3i{i % 8 + 1, 0, 0}, nullptr,
                               nullptr);
        return turns;
    }
    Piece pawn;
    platform::Node root{"MoveList"};
    MoveList list;
};

TEST_F(MoveListTest, FillsItsRectangleWithRowsAndColumnsAndScrollsWithinTheList) {
    const struct {
        const char* what;
        platform::Vec2 size;
        int rows, columns;
    } cases[] = {
        {"the portrait strip", {532, 44}, 1, 2},
        {"a side column", {300, 404}, 16, 1},
        {"smaller than a row", {100, 10}, 1, 1},
    };
    list.Build(&root, {532, 44}, "piece/1");
    list.OnTurns(Turns(45));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.Resize(c.size);
        EXPECT_EQ(list.Rows(), c.rows);
        EXPECT_EQ(list.Columns(), c.columns);
        // The newest turn stays in view after a new layout and after a turn.
        list.OnTurns(Turns(46));
        const int totalRows = (46 + c.columns - 1) / c.columns;
        EXPECT_EQ(list.FirstRow(), std::max(0, totalRows - c.rows));
        list.Scroll(-1000);
        EXPECT_EQ(list.FirstRow(), 0);
        EXPECT_EQ(list.CellText(0, 0), "1. <sprite=1> A1/1-A2/1");
        list.Scroll(1000);
        EXPECT_EQ(list.FirstRow(), std::max(0, totalRows - c.rows));
        list.OnTurns(Turns(45));
    }
    // Fewer turns than cells: nothing to scroll, the empty cells are blank.
    list.Resize({300, 404});
    list.OnTurns(Turns(3));
    list.Scroll(5);
    EXPECT_EQ(list.FirstRow(), 0);
    EXPECT_TRUE(list.CellHighlighted(2, 0));
    EXPECT_EQ(list.CellText(3, 0), "");
    list.OnTurns({});
    EXPECT_FALSE(list.CellHighlighted(0, 0));
}

// Placements are numbered apart, the free turns from 1; a check and a promotion are marked.
TEST_F(MoveListTest, NumbersTheFreeTurnsFromOneAndMarksChecksAndPromotions) {
    Piece enemy, promoted;
    enemy.type = PAWN;
    enemy.owner = 1;
    promoted.type = PROMOTED_PAWN;
    std::vector<PlayerTurns> turns;
    for (int i = 0; i < 2; ++i) {
        turns.emplace_back(NEW_PIECE, &pawn, Vec3i{0, i, 0}, Vec3i{}, nullptr, nullptr);
        turns.back().placement = true;
    }
    turns.emplace_back(MOVE, &pawn, Vec3i{0, 0, 0}, Vec3i{1, 0, 0}, nullptr, nullptr);
    turns.back().check = true;
    turns.emplace_back(CAPTURE, &pawn, Vec3i{7, 1, 0}, Vec3i{8, 1, 0}, &enemy, &promoted);
    turns.emplace_back(NEW_PIECE, &pawn, Vec3i{4, 4, 0}, Vec3i{}, nullptr, nullptr);
    list.Build(&root, {300, 404}, "piece/1");
    list.OnTurns(turns);
    const std::vector<std::string> expected = {
        "(1) <sprite=1> *A1/1",     "(2) <sprite=1> *B1/1",
        "1. <sprite=1> A1/1-A2/1+", "2. <sprite=1> B8/1-B9/1 x<sprite=15>=<sprite=13>",
        "3. <sprite=1> *E5/1",
    };
    EXPECT_EQ(list.Entries(), expected);
}

// The phone layout's strip opens wide over the board and closes again, or when a turn is picked
// there; a new layout while it is open keeps it open.
TEST_F(MoveListTest, TheStripOpensWideOverTheBoardAndClosesOnAPick) {
    list.Build(&root, {532, 44}, "piece/1");
    list.OnTurns(Turns(60));
    std::optional<size_t> picked;
    list.onEntryClicked = [&picked](size_t entry) { picked = entry; };
    const platform::Vec3 strip{270, 48, 0}, board{270, 480, 0};
    list.Place(strip, {532, 44});
    ASSERT_FALSE(root.Find("BUTTON_Widen")->active) << "no wide area given";
    list.SetWideArea(board, {532, 540});
    list.Place(strip, {532, 44});
    ASSERT_TRUE(root.Find("BUTTON_Widen")->active);
    const int stripPlies = list.Rows() * list.Columns();
    EXPECT_GE(stripPlies, 2);

    root.Find("BUTTON_Widen")->Get<Clickable>()->OnClick();
    EXPECT_TRUE(list.IsWide());
    EXPECT_EQ(root.localPosition, board);
    EXPECT_GE(list.Rows() * list.Columns(), 40) << "most of a game in view";
    EXPECT_EQ(list.CellText(list.Rows() - 1, list.Columns() - 1).rfind("60. ", 0), 0u)
        << "the newest turn in view";
    list.Place(strip, {532, 44});  // the window laid out again
    EXPECT_TRUE(list.IsWide());
    EXPECT_EQ(root.localPosition, board);

    // A click on the first row's first entry picks that turn and closes the list.
    const platform::Vec3 firstCell = root.Find("cell0")->WorldPosition();
    const std::string first = list.CellText(0, 0);
    platform::PointerEvent click{platform::PointerEventKind::Click, {}, firstCell, 0};
    root.Find("background")->pointer->onEvent(click);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(list.Entries()[*picked], first);
    EXPECT_FALSE(list.IsWide());
    EXPECT_EQ(root.localPosition, strip);
    EXPECT_EQ(list.Rows() * list.Columns(), stripPlies);
}

TEST_F(MoveListTest, AReplayKeepsTheTurnsSteppedBackOverUntilAnotherTurnTakesTheirPlace) {
    list.keepUndoneTurns = true;
    list.Build(&root, {532, 56}, "piece/1");  // two rows of two
    std::vector<PlayerTurns> game = Turns(9);
    list.OnTurns(game);
    const std::vector<std::string> all = list.Entries();
    // Back to the second turn: every turn stays, the second is current and in view.
    list.OnTurns({game.begin(), game.begin() + 2});
    EXPECT_EQ(list.Entries(), all);
    EXPECT_EQ(list.Current(), 2u);
    EXPECT_EQ(list.FirstRow(), 0);
    EXPECT_TRUE(list.CellHighlighted(0, 1));
    // Forward again over the same turn keeps the rest.
    list.OnTurns({game.begin(), game.begin() + 3});
    EXPECT_EQ(list.Entries(), all);
    EXPECT_TRUE(list.CellHighlighted(1, 0));
    // Another third turn drops the stored ones after it.
    std::vector<PlayerTurns> other(game.begin(), game.begin() + 2);
    other.emplace_back(MOVE, &pawn, Vec3i{5, 5, 0}, Vec3i{6, 5, 0}, nullptr, nullptr);
    list.OnTurns(other);
    ASSERT_EQ(list.Entries().size(), 3u);
    EXPECT_EQ(list.Entries().back(), "3. <sprite=1> F6/1-F7/1");

    // Without the option, a turn taken back leaves the list.
    list.keepUndoneTurns = false;
    list.OnTurns({other.begin(), other.begin() + 2});
    EXPECT_EQ(list.Entries().size(), 2u);
}

}  // namespace
}  // namespace stackmate
