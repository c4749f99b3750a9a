#pragma once

#include <functional>
#include <string>

#include "platform/device.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// The device services of a desktop: the SDL engine feeds the back key and the quit request
// from its events; links open with xdg-open; there is no on-screen keyboard.
class SdlDevice : public Device {
  public:
    SdlDevice(SDL_Renderer* renderer, SDL_Window* window, std::function<Vec2()> screenSize,
              std::string opener = "xdg-open");

    // On a desktop: true when a network interface other than loopback is up and has an
    // address; in a browser: when the browser says it is online.
    bool IsNetworkReachable() const override;
    // None on a desktop; in a browser the server the page came from.
    std::string HomeServer() const override;
    void SetKeepAwake(bool on) override;
    bool KeepAwake() const { return keepAwake_; }
    bool OpenUrl(const std::string& url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    Vec2 ScreenSize() const override { return screenSize_(); }
    bool BackPressed() const override { return back_; }
    void SetBackPressed(bool pressed) { back_ = pressed; }
    float KeyboardHeight() const override { return 0; }
    // The window fills its display (the desktop's resolution kept); off-screen only records it.
    void SetFullScreen(bool on) override;
    bool FullScreen() const override { return fullScreen_; }
    // The main loop runs at most this many frames a second; 0 or less leaves pacing to
    // vertical sync.
    void SetTargetFrameRate(int fps) override { targetFps_ = fps; }
    int TargetFrameRate() const override { return targetFps_; }
    // Asks the renderer for vertical sync; the setting is kept even where the renderer cannot.
    void SetVSync(bool on) override;
    bool VSync() const override { return vsync_; }
    // Whether presenting really waits for vertical sync (the main loop paces itself otherwise).
    bool VSyncActive() const { return vsyncActive_; }
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;

  private:
    SDL_Renderer* renderer_;
    SDL_Window* window_;
    std::function<Vec2()> screenSize_;
    std::string opener_;
    bool keepAwake_ = false;
    bool quit_ = false;
    bool back_ = false;
    int targetFps_ = 60;
    bool vsync_ = false;
    bool vsyncActive_ = false;
    bool fullScreen_ = false;
};

}  // namespace stackmate::platform::sdl
