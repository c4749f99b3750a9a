/*
 * Carries the game's device requests to SDL and hands links to an opener program. The renderer and
 * window are borrowed and may be null: settings are then only recorded, and clipboard text goes
 * through the base class.
 */
#include "platform/sdl/sdl_device.h"

#include "platform/log.h"
#include "platform/sdl/url_opener.h"

namespace stackmate::platform::sdl {

SdlDevice::SdlDevice(SDL_Renderer* renderer, SDL_Window* window, std::function<Vec2()> screenSize,
                     std::string opener)
    : renderer_(renderer),
      window_(window),
      screenSize_(std::move(screenSize)),
      opener_(std::move(opener)) {
    SDL_RendererInfo info;
    // Without a renderer, or when the query fails, both sync flags stay false.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = vsyncActive_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
    // SDL keeps the screen awake by default; the game asks for that when it wants it.
    SDL_EnableScreenSaver();
}

void SdlDevice::SetKeepAwake(bool on) {
    keepAwake_ = on;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlDevice::SetClipboardText(const std::string& text) {
    // Off screen (tests) there may be no video subsystem: the device keeps the text itself.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || window_ == nullptr)
        return Device::SetClipboardText(text);
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlDevice::ClipboardText() const {
    // The same test as in SetClipboardText, so text is read back from where it was stored.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || window_ == nullptr) return Device::ClipboardText();
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
}

bool SdlDevice::OpenUrl(const std::string& url) {
    return OpenUrlWith(opener_, url);
}

void SdlDevice::SetVSync(bool on) {
    vsync_ = on;
    const bool applied = renderer_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
    // With sync asked for but refused, VSync() is true and VSyncActive() false; switching off
    // reports inactive even if the call fails.
    vsyncActive_ = on && applied;
}

void SdlDevice::SetFullScreen(bool on) {
    if (window_ != nullptr &&
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    // Reached only on success or without a window, so after a failure the next toggle tries the
    // same change again.
    fullScreen_ = on;
}

}  // namespace stackmate::platform::sdl
