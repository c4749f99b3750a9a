#pragma once

#include <string>
#include <vector>

#include "platform/device.h"

namespace stackmate::platform {

// A device without a screen or a network stack of its own; tests set what it reports.
class HeadlessDevice : public Device {
  public:
    bool IsNetworkReachable() const override { return reachable_; }
    void SetKeepAwake(bool on) override { keepAwake_ = on; }
    // Records http and https addresses instead of opening them; refuses anything else.
    bool OpenUrl(const std::string& url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    Vec2 ScreenSize() const override { return screenSize_; }
    bool BackPressed() const override { return back_; }
    float KeyboardHeight() const override { return keyboardHeight_; }
    void SetFullScreen(bool on) override { fullScreen_ = on; }
    bool FullScreen() const override { return fullScreen_; }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    int TargetFrameRate() const override { return targetFrameRate_; }
    void SetVSync(bool on) override { vsync_ = on; }
    bool VSync() const override { return vsync_; }

    void SetNetworkReachable(bool on) { reachable_ = on; }
    bool KeepAwake() const { return keepAwake_; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    // The back key reads as pressed from now until the end of the next frame.
    void PressBack() { back_ = true; }
    void SetKeyboardHeight(float height) { keyboardHeight_ = height; }
    // Called by the headless engine after each frame.
    void EndFrame() { back_ = false; }

  private:
    std::vector<std::string> openedUrls_;
    Vec2 screenSize_{540, 960};
    float keyboardHeight_ = 0;
    int targetFrameRate_ = 60;
    bool reachable_ = true;
    bool keepAwake_ = false;
    bool quit_ = false;
    bool back_ = false;
    bool vsync_ = false;
    bool fullScreen_ = false;
};

}  // namespace stackmate::platform
