#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_engine.h"
#include "support/temp_dir.h"

namespace stackmate::platform::sdl::test {

// The off-screen rendering tests need SDL. Where it cannot start at all they are skipped, except
// when STACKMATE_RENDER_TESTS=1 (as in CI): then that is a failure.
bool RenderTestsRequired();
#define STACKMATE_SDL_UNAVAILABLE(why)                               \
    do {                                                             \
        if (::stackmate::platform::sdl::test::RenderTestsRequired()) \
            FAIL() << "SDL cannot start: " << (why);                 \
        GTEST_SKIP() << "SDL cannot start (" << (why)                \
                     << "); set STACKMATE_RENDER_TESTS=1 to fail";   \
    } while (0)

// An 8-bit colour read from a picture.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    Rgba At(float x, float y) const;
};

// Reads a PNG file; empty when it cannot.
PixelBuffer LoadPng(const std::filesystem::path& file);
// Whether a pixel is within `tolerance` (per channel, 0..255) of a colour.
bool Near(Rgba pixel, Color color, int tolerance = 12);

// Pushes a mouse event of SDL `type` (motion, button down or up) at window pixel (x, y) into
// SDL's queue, as a real mouse `which` with `button` would.
void PushMouse(std::uint32_t type, int x, int y, std::uint32_t which = 0, std::uint8_t button = 1);

// An off-screen engine of `width` x `height` with its files in a temporary folder, current for
// the test; scenes are built by the test with Show().
class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override { engine.reset(); }
    // Builds and loads a scene made by `build`.
    Scene& Show(std::function<void(Scene&)> build);
    // Renders a frame and reads it back.
    PixelBuffer Capture();

    int width = 200, height = 200;
    stackmate::test::TempDir temp;
    std::unique_ptr<SdlEngine> engine;
};

}  // namespace stackmate::platform::sdl::test
