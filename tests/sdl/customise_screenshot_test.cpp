// The appearance screen taken off-screen the way `stackmate --screenshot FILE --panel customise`
// takes it: the sample board's target marks are drawn around the pieces, not over them.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/sdl/desktop/game_loop.h"
#include "rules/vec.h"
#include "sdl_fixture.h"
#include "ui/menu_scene.h"

namespace stackmate::platform::sdl::test {
namespace {

// The screen pixel of a point of a square of the sample board (540 x 960: 60 pixels a square,
// the board's bottom edge 290 canvas units up), `u` and `v` from 0 to 1 across the square.
Vec2 OnSquare(stackmate::Vec2i square, float u, float v) {
    return {(square.y + u) * 60, 960 - (290 + (square.x + v) * 60)};
}

bool Reddish(Rgba p) {
    return p.r > 170 && p.g < 100 && p.b < 100;
}
bool Greenish(Rgba p) {
    return p.g > p.r + 40 && p.g > p.b + 40;
}

TEST(CustomiseScreenshotTest, TargetMarksFrameTheirPiecesAndLeaveTheSymbolsClear) {
    stackmate::test::TempDir temp;
    LaunchOptions options;
    options.screenshot = temp / "customise.png";
    options.preferenceFile = temp / "preferences";
    options.dataRoot = temp / "data";
    std::ostringstream errors;
    const int status = RunGame(
        options,
        [](Engine& engine) {
            StartOptions start;
            start.customise = true;
            StartProgram(engine, start);
        },
        errors);
    if (status == 1) STACKMATE_SDL_UNAVAILABLE(errors.str());
    ASSERT_EQ(status, 0) << errors.str();
    const PixelBuffer image = LoadPng(options.screenshot);
    ASSERT_EQ(image.width, 540);

    // The capture of the spy on (5, 6): red corner triangles, the spy's face untouched.
    const Vec2 corner = OnSquare({5, 6}, 0.04f, 0.04f);
    EXPECT_TRUE(Reddish(image.At(corner.x, corner.y)));
    const Vec2 spy = OnSquare({5, 6}, 0.5f, 0.5f);
    EXPECT_FALSE(Reddish(image.At(spy.x, spy.y)));
    // The stack onto the own pawn on (2, 6): a green ring outside the token, none inside.
    const Vec2 ring = OnSquare({2, 6}, 0.5f + 0.46f, 0.5f);
    EXPECT_TRUE(Greenish(image.At(ring.x, ring.y)));
    for (float r : {0.0f, 0.15f, 0.3f}) {
        const Vec2 inside = OnSquare({2, 6}, 0.5f + r, 0.5f);
        EXPECT_FALSE(Greenish(image.At(inside.x, inside.y))) << r;
    }
    // An empty target (4, 4) shows its dot in the middle.
    const Vec2 dot = OnSquare({4, 4}, 0.5f, 0.5f);
    EXPECT_TRUE(Greenish(image.At(dot.x, dot.y)));
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
