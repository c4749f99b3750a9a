#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace stackmate::platform {

// Services of the device the game runs on.
class Device {
  public:
    virtual ~Device() = default;
    virtual bool IsNetworkReachable() const = 0;
    virtual void SetKeepAwake(bool on) = 0;
    // Opens an address with the system's opener (xdg-open); false when it cannot.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    virtual Vec2 ScreenSize() const = 0;
    // True in the frame the back key (Escape) was pressed.
    virtual bool BackPressed() const = 0;
    // Height in pixels of the on-screen keyboard; 0 when hidden (or on a desktop).
    virtual float KeyboardHeight() const = 0;
    // Full screen on the desktop the window is on; a device without windows only records it.
    virtual void SetFullScreen(bool on) = 0;
    virtual bool FullScreen() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool VSync() const = 0;
    // The game server the program was served from (a web page's own server, as a ws:// or
    // wss:// address); empty where the program was installed instead.
    virtual std::string HomeServer() const { return {}; }

    // Milliseconds the last finished frame took to handle events, update and draw, without the
    // wait for the target rate: what is left of a frame's time for the rest of the device.
    // The system's clipboard (a device without one keeps the text itself); false when the text
    // could not be put there.
    virtual bool SetClipboardText(const std::string& text) {
        clipboard_ = text;
        return true;
    }
    virtual std::string ClipboardText() const { return clipboard_; }

    double LastFrameWorkMs() const { return lastFrameWorkMs_; }
    void SetLastFrameWorkMs(double ms) { lastFrameWorkMs_ = ms; }

  private:
    double lastFrameWorkMs_ = 0;
    std::string clipboard_;
};

}  // namespace stackmate::platform
