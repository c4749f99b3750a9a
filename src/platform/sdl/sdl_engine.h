#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

struct SdlEngineOptions {
    // Off-screen: no window and no display needed (SDL's dummy video driver); the software
    // renderer draws into a surface that SaveScreenshot writes. Sound goes to the dummy driver.
    bool offscreen = false;
    int width = 540;
    int height = 960;
    std::string title = "Stackmate";
    // The preference file; empty keeps the preferences in memory only.
    std::filesystem::path preferenceFile = PreferenceStore::DefaultFile();
    std::filesystem::path dataRoot = DataFolder::DefaultRoot();
    std::filesystem::path textRoot = TextResources::DefaultRoot();
    std::string urlOpener = "xdg-open";
    // The window opens at the size and place it had when last moved or resized (kept in the
    // preferences), instead of `width` x `height` centred.
    bool rememberWindow = false;
};

// The preference keys of the window's last place and size.
inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

// The engine with a real window (or an off-screen surface): SDL2 events become pointer input,
// the back key and the quit request; each frame the current scene is drawn; sound plays
// through SDL2_mixer. It makes itself current when created.
class SdlEngine : public Engine {
  public:
    // Null when SDL cannot be set up; `error` then says why.
    static std::unique_ptr<SdlEngine> Create(const SdlEngineOptions& options, std::string& error);
    ~SdlEngine() override;
    SdlEngine(const SdlEngine&) = delete;
    SdlEngine& operator=(const SdlEngine&) = delete;

    // Handles the queued SDL events; the back key reads pressed until the next call.
    void PollEvents();
    void HandleEvent(const SDL_Event& event);
    // Draws the current scene and presents it.
    void Render();
    // One frame: events, the engine's frame of `delta` seconds, drawing.
    void RunFrame(double delta);
    // The main loop until a quit is requested, paced to the device's target frame rate.
    void Run();
    // Writes what was drawn last as a PNG, atomically (an old file survives a failure and no
    // partial file is left); false with `error` = "cannot write FILE: reason" when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    Vec2 ScreenSize() const;
    // Called once, right after the first frame was presented (start-up time is measured there).
    std::function<void()> onFirstFrame;
    bool IsOffscreen() const { return !window_; }
    // The window; null off-screen.
    SDL_Window* Window() const { return window_.get(); }
    SdlDevice& Device() { return *device_; }
    SdlAudioDevice& Audio() { return *audio_; }

  private:
    SdlEngine() = default;
    bool Init(const SdlEngineOptions& options, std::string& error);
    void Pointer(PointerEventKind kind, Vec2 screen);
    void HandleTextKey(const SDL_KeyboardEvent& key);
    // The shortcut keys (Escape, Ctrl+Z, H, F11, the arrows, Enter) when no field has the focus.
    void HandleShortcutKey(const SDL_KeyboardEvent& key);
    // Keeps the window's place and size in the preferences (not while full screen or maximised).
    void RememberWindow();
    void OnTextInputActive(bool active, const Rect& imeRect);
    // Window coordinates of an event to renderer pixels (they differ on high-density screens).
    Vec2 ToPixels(float x, float y) const;

    uint32_t subsystems_ = 0;
    bool ttf_ = false;
    WindowHandle window_;
    SurfaceHandle surface_;
    RendererHandle renderer_;
    FontSet fonts_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    SdlDevice* device_ = nullptr;
    SdlAudioDevice* audio_ = nullptr;
    bool firstFrameShown_ = false;
    bool rememberWindow_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace stackmate::platform::sdl
