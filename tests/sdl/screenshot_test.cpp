// The game's off-screen screenshot, taken the way `stackmate --screenshot` takes it, checked
// where the board, the pieces and the label must be.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <utility>

#include "platform/input.h"
#include "platform/sdl/desktop/game_loop.h"
#include "sdl_fixture.h"
#include "ui/demo_scene.h"

namespace stackmate::platform::sdl::test {
namespace {

TEST(ScreenshotTest, DemoShowsTheBoardPiecesAndTheLabel) {
    stackmate::test::TempDir temp;
    LaunchOptions options;
    options.screenshot = temp / "demo.png";
    options.preferenceFile = temp / "preferences";
    options.dataRoot = temp / "data";
    std::ostringstream errors;
    const int status = RunGame(options, StartDemo, errors);
    if (status == 1) STACKMATE_SDL_UNAVAILABLE(errors.str());
    ASSERT_EQ(status, 0) << errors.str();

    const PixelBuffer image = LoadPng(options.screenshot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    const Vec2 screen{540, 960};

    // Where things must be: the same scene, built here.
    Scene expected;
    BuildDemoScene(expected);
    std::set<std::pair<int, int>> occupied;
    expected.root.Visit([&](Node& node) {
        int x, y, tier;
        if (std::sscanf(node.Name().c_str(), "Piece_%d_%d_%d", &x, &y, &tier) == 3)
            occupied.insert({x, y});
    });
    ASSERT_FALSE(occupied.empty());

    // Every free square shows its colour, dark where row + column is even.
    int squares = 0;
    for (int x = 0; x < demo::BOARD_SQUARES; ++x) {
        for (int y = 0; y < demo::BOARD_SQUARES; ++y) {
            if (occupied.count({x, y})) continue;
            const Vec2 at = expected.camera.WorldToScreen(
                {static_cast<float>(y), static_cast<float>(x), 0}, screen);
            const Color want = (x + y) % 2 == 0 ? demo::DARK_SQUARE : demo::LIGHT_SQUARE;
            EXPECT_TRUE(Near(image.At(at.x, at.y), want)) << "square " << x << "," << y;
            ++squares;
        }
    }
    EXPECT_EQ(squares, 81 - static_cast<int>(occupied.size()));

    // A king of each side, sampled beside its letter.
    for (int side = 0; side < 2; ++side) {
        const Node* king = expected.root.Find(side == 0 ? "Piece_0_4_0" : "Piece_8_4_0");
        ASSERT_NE(king, nullptr);
        const Vec2 at =
            expected.camera.WorldToScreen(king->WorldPosition() + Vec3{0.28f, 0, 0}, screen);
        EXPECT_TRUE(Near(image.At(at.x, at.y), demo::SIDE_FILL[side])) << "side " << side;
    }

    // The label's box holds text (not background), the coloured words and the inline tokens.
    const Node* label = expected.root.Find("DemoLabel");
    ASSERT_NE(label, nullptr);
    const Vec3 centre = label->WorldPosition();
    const Vec2 half{label->label->size.x / 2, label->label->size.y / 2};
    const Vec2 topLeft = CanvasToScreen({centre.x - half.x, centre.y + half.y}, screen);
    const Vec2 bottomRight = CanvasToScreen({centre.x + half.x, centre.y - half.y}, screen);
    int text = 0, accent = 0, token = 0;
    for (int py = static_cast<int>(topLeft.y); py < static_cast<int>(bottomRight.y); ++py) {
        for (int px = static_cast<int>(topLeft.x); px < static_cast<int>(bottomRight.x); ++px) {
            const Rgba p = image.At(px, py);
            text += !Near(p, SceneRenderer::BACKGROUND, 40);
            accent += Near(p, Color::FromRgb(demo::LABEL_ACCENT_RGB), 20);
            token += Near(p, demo::SIDE_FILL[0], 8);
        }
    }
    EXPECT_GT(text, 1500);
    EXPECT_GT(accent, 50);
    EXPECT_GT(token, 50);
    // Outside the board and the label there is only background.
    EXPECT_TRUE(Near(image.At(270, bottomRight.y + 40), SceneRenderer::BACKGROUND, 2));
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
