/*
 * Runs an engine off screen so that tests can check its pixels and feed it mouse events. SetUp
 * creates the engine, Show gives it a scene, and Capture draws a frame that goes out as a PNG and
 * comes back as a PixelBuffer, to be sampled with At and compared with Near. PushMouse stands
 * apart from that path: it goes through SDL's queue, so its events wait there until the engine
 * polls.
 */
#include "sdl_fixture.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace stackmate::platform::sdl::test {

bool RenderTestsRequired() {
    const char* v = std::getenv("STACKMATE_RENDER_TESTS");
    return v && std::strcmp(v, "1") == 0;
}

Rgba PixelBuffer::At(float x, float y) const {
    // floor, not a plain cast: -0.5 must become -1 and be rejected below, where a cast would give
    // 0.
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= width || py >= height) return {-1, -1, -1, -1};
    const uint32_t v = argb[static_cast<size_t>(py) * width + px];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF), static_cast<int>(v >> 24)};
}

PixelBuffer LoadPng(const std::filesystem::path& file) {
    PixelBuffer out;
    SurfaceHandle loaded(IMG_Load(file.c_str()));
    if (!loaded) return out;
    // At shifts the channels out of a packed 32-bit value, so the PNG's own layout is converted
    // first.
    SurfaceHandle argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    // Rows are copied one by one because pitch may exceed width * 4 when SDL pads them.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * out.width],
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, out.width * 4);
    return out;
}

bool Near(Rgba p, Color c, int tolerance) {
    auto close = [&](int v, float channel) {
        // A channel of 0.5 becomes 128, so the default tolerance of 12 accepts 116 to 140.
        return std::abs(v - static_cast<int>(std::lround(channel * 255))) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

void SdlTest::SetUp() {
    SdlEngineOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.preferenceFile = temp / "preferences";
    options.dataRoot = temp / "data";
    std::string error;
    engine = SdlEngine::Create(options, error);
    // Both outcomes of the macro return from SetUp, and the test body is then not run with a null
    // engine.
    if (!engine) STACKMATE_SDL_UNAVAILABLE(error);
}

Scene& SdlTest::Show(std::function<void(Scene&)> build) {
    engine->scenes.Register(0, std::move(build));
    engine->scenes.LoadSceneNow(0);
    return *engine->scenes.Current();
}

PixelBuffer SdlTest::Capture() {
    engine->RunFrame(1.0 / 60);
    std::string error;
    const auto file = temp / "capture.png";
    EXPECT_TRUE(engine->SaveScreenshot(file, error)) << error;
    return LoadPng(file);
}

void PushMouse(std::uint32_t type, int x, int y, std::uint32_t which, std::uint8_t button) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace stackmate::platform::sdl::test
