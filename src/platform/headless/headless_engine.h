#pragma once

#include <filesystem>

#include "platform/engine.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_device.h"

namespace stackmate::platform {

// Where a headless engine keeps its files.
struct HeadlessOptions {
    // The preference file; empty keeps the preferences in memory only.
    std::filesystem::path preferenceFile;
    // The root of the app's data folder; empty uses the user's data folder.
    std::filesystem::path dataRoot;
    // The root of the authored text resources.
    std::filesystem::path textRoot = TextResources::DefaultRoot();
};

// The engine without a window: nothing is drawn, but every node, label and material exists.
// Time stands still until a test (or the command-line tool) advances the manual clock.
// It is not made current by itself: call MakeCurrent().
class HeadlessEngine : public Engine {
  public:
    static constexpr double kFrameStep = 1.0 / 60;

    explicit HeadlessEngine(HeadlessOptions options = {});

    // Runs whole frames of `frameStep` until `seconds` have passed; the last frame is
    // shortened so that the total is exact.
    void Advance(double seconds, double frameStep = kFrameStep);
    // Runs one frame.
    void Step(double frameStep = kFrameStep);

    HeadlessAudio& Audio() { return *audio_; }
    HeadlessDevice& Device() { return *device_; }
    Vec2 ScreenSize() const { return device_->ScreenSize(); }

    // Pointer input at window pixels of the current scene (nothing without a scene), through
    // the same routing as a mouse. Tap is a press and a release at one point.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void Tap(Vec2 screen);
    // The window pixel at which a node's centre appears (to tap a button or a square).
    Vec2 ScreenPointOf(const Node& node);

  private:
    HeadlessAudio* audio_;
    HeadlessDevice* device_;
};

}  // namespace stackmate::platform
