#include "platform/sdl/window_place.h"

#include <gtest/gtest.h>

namespace stackmate::platform::sdl {
namespace {

// A stored window larger than the screen it opens on now is made to fit it, wholly on it.
TEST(WindowPlaceTest, AStoredWindowIsFittedToTheScreen) {
    const ScreenArea screen{0, 0, 1600, 1000};
    const struct {
        WindowPlace stored;
        bool centred;
        WindowPlace opened;
    } cases[] = {
        {{0, 0, 1920, 1080}, true, {0, 0, 1600, 1000 - WINDOW_FRAME_ALLOWANCE}},
        {{300, 200, 1920, 1080},
         false,
         {0, WINDOW_FRAME_ALLOWANCE, 1600, 1000 - WINDOW_FRAME_ALLOWANCE}},
        {{1200, 700, 800, 600}, false, {800, 400, 800, 600}},  // moved back onto the screen
        {{100, 80, 540, 960 - WINDOW_FRAME_ALLOWANCE},
         false,  // fits: left as it is
         {100, 80, 540, 960 - WINDOW_FRAME_ALLOWANCE}},
        {{100, 50, 540, 700}, false, {100, 50, 540, 700}},
    };
    for (const auto& c : cases) {
        const WindowPlace p = FitWindowToArea(c.stored, screen, c.centred);
        EXPECT_EQ(p.width, c.opened.width);
        EXPECT_EQ(p.height, c.opened.height);
        if (!c.centred) {
            EXPECT_EQ(p.x, c.opened.x);
            EXPECT_EQ(p.y, c.opened.y);
        }
        EXPECT_LE(p.height + WINDOW_FRAME_ALLOWANCE, screen.height);
    }
    // A second screen to the right: the window stays on it.
    const WindowPlace right =
        FitWindowToArea({2000, 100, 1920, 1080}, {1600, 0, 1280, 1024}, false);
    EXPECT_EQ(right.x, 1600);
    EXPECT_EQ(right.width, 1280);
    EXPECT_EQ(right.height, 1024 - WINDOW_FRAME_ALLOWANCE);
}

}  // namespace
}  // namespace stackmate::platform::sdl
