// The game scene's layout as a function of the window size: the phone layout in tall windows,
// the board on the left and a column on the right in wide ones; every part inside the window
// and none over another.
#include "ui/game_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rect_text.h"

namespace stackmate {
namespace {

using platform::Rect;
using platform::Vec2;

struct Window {
    Vec2 size;
    LayoutShape shape;
};

TEST(GameLayoutTest, EveryPartIsInsideTheWindowAndNoneOverlapsAnother) {
    const Window windows[] = {
        {{540, 960}, LayoutShape::Portrait}, {{1280, 720}, LayoutShape::Wide},
        {{1920, 1080}, LayoutShape::Wide},   {{540, 1200}, LayoutShape::Portrait},
        {{900, 960}, LayoutShape::Portrait}, {{1000, 960}, LayoutShape::Portrait},
        {{1200, 960}, LayoutShape::Wide},    {{1024, 768}, LayoutShape::Wide},
        {{2560, 1080}, LayoutShape::Wide},   {{800, 600}, LayoutShape::Wide},
        {{3840, 2160}, LayoutShape::Wide},   {{720, 1280}, LayoutShape::Portrait},
    };
    for (const Window& w : windows) {
        const std::string at = std::to_string(static_cast<int>(w.size.x)) + "x" +
                               std::to_string(static_cast<int>(w.size.y));
        const GameLayout layout = LayOutGame(w.size);
        EXPECT_EQ(layout.shape, w.shape) << at;
        const auto parts = layout.Parts();
        // The board, both sides' names and reserves, the toolbar and both lines at the least.
        EXPECT_GE(parts.size(), 8u) << at;
        for (const auto& part : parts)
            EXPECT_TRUE(Contains(layout.screen, part.rect))
                << at << ": " << part.name << " " << test::RectText(part.rect) << " outside "
                << test::RectText(layout.screen);
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect))
                    << at << ": " << parts[i].name << " " << test::RectText(parts[i].rect)
                    << " over " << parts[j].name << " " << test::RectText(parts[j].rect);
        // Without a puzzle's line the move list takes its place too, over nothing else.
        for (const auto& part : parts) {
            if (part.name != "moveList") {
                EXPECT_FALSE(Overlap(layout.moveListAlone, part.rect)) << at << ": " << part.name;
            }
        }
        EXPECT_TRUE(Contains(layout.moveListAlone, layout.moveList)) << at;
        // A puzzle's line shares the list's place and covers nothing else.
        EXPECT_TRUE(Contains(layout.moveListAlone, layout.puzzleInfo)) << at;
        for (const auto& part : parts)
            EXPECT_FALSE(Overlap(layout.puzzleInfo, part.rect))
                << at << ": the puzzle's line " << test::RectText(layout.puzzleInfo) << " over "
                << part.name << " " << test::RectText(part.rect);
        for (const Rect& over : {layout.dialog, layout.tipBox})
            EXPECT_TRUE(Contains(layout.screen, over)) << at << ": " << test::RectText(over);
        EXPECT_FLOAT_EQ(layout.board.width, layout.board.height) << at;
    }
}

TEST(GameLayoutTest, PortraitKeepsThePhoneLayout) {
    // Tall or narrow, the board spans the reference canvas's width around its middle, with
    // side 1 above it and side 0 below it.
    for (Vec2 window : {Vec2{540, 960}, Vec2{540, 1200}, Vec2{270, 480}, Vec2{900, 960}}) {
        const GameLayout layout = LayOutGame(window);
        EXPECT_EQ(layout.board, (Rect{0, 210, 540, 540}));
        EXPECT_GT(Bottom(layout.reserve[1]), Top(layout.board));
        EXPECT_LT(Top(layout.reserve[0]), Bottom(layout.board));
        EXPECT_GT(Bottom(layout.player[1]), Top(layout.reserve[1]));
        EXPECT_LT(Top(layout.player[0]), Bottom(layout.reserve[0]));
        EXPECT_GT(Bottom(layout.toolbar), Top(layout.player[1]));
    }
}

TEST(GameLayoutTest, WideHasTheBoardAtFullHeightOnTheLeftAndTheSidesInAColumn) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2560, 1080}}) {
        const GameLayout l = LayOutGame(window);
        const std::string at = std::to_string(static_cast<int>(window.x));
        // Full height, save the margins, at the window's left edge (16:9) or with the column
        // in the middle of a wider window.
        EXPECT_GT(l.board.height, l.screen.height * 0.95f) << at;
        const float room = Left(l.board) - Left(l.screen);
        if (window.x / window.y < 1.8f)
            EXPECT_LT(room, 20) << at;
        else
            EXPECT_NEAR(room, Right(l.screen) - Right(l.moveList), 1) << at;
        // Everything else stands right of the board, side 1 above side 0, the move list
        // between them.
        for (const auto& part : l.Parts()) {
            if (part.name != "board") {
                EXPECT_GT(Left(part.rect), Right(l.board)) << at << ": " << part.name;
            }
        }
        EXPECT_GT(Bottom(l.player[1]), Top(l.moveList)) << at;
        EXPECT_LT(Top(l.player[0]), Bottom(l.moveList)) << at;
        EXPECT_GT(l.moveList.height, 200) << at;
    }
    // A window not much wider than tall gives the column its least width and the board the
    // rest, never less than the phone layout's board; barely wider than tall, it keeps that.
    const GameLayout squat = LayOutGame({1200, 960});
    ASSERT_EQ(squat.shape, LayoutShape::Wide);
    EXPECT_GE(Right(squat.screen) - Right(squat.board), layout::COLUMN_MIN_WIDTH);
    EXPECT_GE(squat.board.width, 540);
    EXPECT_EQ(LayOutGame({1100, 960}).board, (Rect{0, 210, 540, 540}));
}

}  // namespace
}  // namespace stackmate
