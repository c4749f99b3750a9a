#include "platform/sdl/sdl_engine.h"
#include "platform/sdl/window_place.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/pictures.h"

namespace stackmate::platform::sdl {
namespace {
constexpr double MAX_FRAME_DELTA = 0.25;  // a stall is not replayed as a burst of fixed steps

// The picture encoded as PNG in memory (a write-only SDL stream that appends to a string), so
// that the file is written, and its failures seen, in one checked write.
bool EncodePng(SDL_Surface* image, std::string& png, std::string& error) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream borrows the string, which outlives it because the stream is closed before this
    // function returns.
    stream->hidden.unknown.data1 = &png;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        // Only the position can be asked for: the stream appends.
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        // An offset of 0 from the current place is how SDL asks for the position, and that equals
        // the size since writing appends. Any other seek gets the -1 that SDL_SetError returns.
        return whence == RW_SEEK_CUR && offset == 0 ? size : SDL_SetError("cannot seek");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // The result counts objects, not bytes; fewer than count would be read as a failed write.
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 hands the stream over to be closed by the call, on failure too, so it is not freed
    // here.
    if (IMG_SavePNG_RW(image, stream, 1) != 0) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    return true;
}

// Whether the machine has a graphics device for OpenGL. Without one, OpenGL is drawn by the
// processor (Mesa's llvmpipe) at the same cost as SDL's own renderer and some 90 MB more.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", error);
}
// The usable area of the display with the point, or of the first display.
ScreenArea UsableAreaAt(const SDL_Point* point) {
    SDL_Rect bounds{0, 0, 0, 0};
    int display = 0;
    for (int i = 0; point != nullptr && i < SDL_GetNumVideoDisplays(); ++i)
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(point, &bounds)) display = i;
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) return {0, 0, 0, 0};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

// The stored place and size of the window when it is to be remembered and still fits a
// display (a monitor may have gone since), made to fit that display (a smaller screen may
// have taken its place); else the asked size, centred.
WindowPlace RememberedPlace(const PreferenceStore& store, const SdlEngineOptions& options) {
    WindowPlace place{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      static_cast<int>(SDL_WINDOWPOS_CENTERED), options.width, options.height};
    if (!options.rememberWindow || !store.HasKey(kWindowWidthKey) ||
        !store.HasKey(kWindowHeightKey))
        return place;
    constexpr int MIN_SIDE = 200;
    const int width = store.GetInt(kWindowWidthKey), height = store.GetInt(kWindowHeightKey);
    if (width < MIN_SIDE || height < MIN_SIDE || width > 8192 || height > 8192) return place;
    place.width = width;
    place.height = height;
    if (!store.HasKey(kWindowXKey) || !store.HasKey(kWindowYKey))
        return FitWindowToArea(place, UsableAreaAt(nullptr), true);
    const SDL_Point corner{store.GetInt(kWindowXKey), store.GetInt(kWindowYKey)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
            place.x = corner.x;
            place.y = corner.y;
            return FitWindowToArea(place, UsableAreaAt(&corner), false);
        }
    }
    return FitWindowToArea(place, UsableAreaAt(nullptr), true);
}
}  // namespace

std::unique_ptr<SdlEngine> SdlEngine::Create(const SdlEngineOptions& options, std::string& error) {
    std::unique_ptr<SdlEngine> engine(new SdlEngine());
    // On failure the destructor runs on a half-built engine, so its steps must cope with members
    // that were not set.
    if (!engine->Init(options, error)) return nullptr;
    engine->MakeCurrent();
    return engine;
}

bool SdlEngine::Init(const SdlEngineOptions& options, std::string& error) {
    if (options.width < 1 || options.height < 1) {
        error = "the window size must be positive";
        return false;
    }
    preferences = options.preferenceFile.empty()
                      ? std::make_unique<PreferenceStore>()
                      : std::make_unique<PreferenceStore>(options.preferenceFile);
    if (options.offscreen) {
        // No display is needed: the dummy driver has no window system behind it, and the
        // events (scripted input) still flow. Without even that, events alone do.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        subsystems_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0    ? SDL_INIT_VIDEO
                      : SDL_InitSubSystem(SDL_INIT_EVENTS) == 0 ? SDL_INIT_EVENTS
                                                                : 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!subsystems_) {
            error = std::string("SDL cannot start: ") + SDL_GetError();
            return false;
        }
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL cannot open a display: ") + SDL_GetError();
            return false;
        }
        subsystems_ = SDL_INIT_VIDEO;
        // SDL_RENDER_DRIVER, when set, chooses; else no graphics device means SDL's renderer.
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && !HasGraphicsDevice()) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            LogInfo("no graphics device: SDL's own renderer draws");
        }
        WindowPlace place = RememberedPlace(*preferences, options);
        // On a high-density screen the renderer draws every physical pixel (the window's size
        // stays in points; ToPixels converts the pointer's positions).
        window_.reset(SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width,
                                       place.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        rememberWindow_ = options.rememberWindow;
        if (!window_) {
            error = std::string("SDL cannot open a window: ") + SDL_GetError();
            return false;
        }
        // The application icon of the data folder (the window works without it).
        const std::filesystem::path icon = options.textRoot / "icon" / "stackmate.png";
        if (SurfaceHandle picture{IMG_Load(icon.c_str())})
            SDL_SetWindowIcon(window_.get(), picture.get());
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_)
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        error = std::string("SDL cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (window_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        LogInfo(std::string("renderer ") + info.name +
                ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vertical sync"
                                                          : " without vertical sync"));

    ttf_ = TTF_Init() == 0;
    if (!ttf_ || !fonts_.LoadDefault())
        LogError(std::string("labels are not drawn: ") + (ttf_ ? "no font" : TTF_GetError()));
    textMeasurer = std::make_unique<FontMeasurer>(fonts_, 1.0f);
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_.get(), fonts_, Pictures::Shared());

    text = std::make_unique<TextResources>(options.textRoot);
    data = std::make_unique<DataFolder>(options.dataRoot);
    auto ownedAudio = std::make_unique<SdlAudioDevice>(options.offscreen);
    audio_ = ownedAudio.get();
    audio = std::move(ownedAudio);
    auto ownedDevice = std::make_unique<SdlDevice>(
        renderer_.get(), window_.get(), [this] { return ScreenSize(); }, options.urlOpener);
    device_ = ownedDevice.get();
    device = std::move(ownedDevice);
    // Text arrives only while a field has the focus.
    SDL_StopTextInput();
    textInput.onActiveChanged = [this](bool active, const Rect& rect) {
        OnTextInputActive(active, rect);
    };
    return true;
}

SdlEngine::~SdlEngine() {
    // The scenes go first, while sound and the device still exist; then what SDL owns.
    scenes.UnloadAll();
    audio.reset();
    device.reset();
    // Users go before what they use: the scene renderer's textures before the renderer, the
    // renderer before its surface or window, and the fonts before TTF_Quit.
    sceneRenderer_.reset();
    textMeasurer.reset();
    renderer_.reset();
    surface_.reset();
    window_.reset();
    fonts_ = FontSet();
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

Vec2 SdlEngine::ScreenSize() const {
    // Stays 0 x 0 without a renderer, a size for which Draw does no more than clear.
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlEngine::ToPixels(float x, float y) const {
    if (!window_) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const Vec2 size = ScreenSize();
    // Mouse events use window units while the scene uses output pixels: with a window 800 wide and
    // an output of 1600, x = 100 becomes 200. A zero window size passes the value through instead
    // of dividing by it.
    return {ww > 0 ? x * size.x / ww : x, wh > 0 ? y * size.y / wh : y};
}

void SdlEngine::Pointer(PointerEventKind kind, Vec2 screen) {
    Scene* scene = scenes.Current();
    if (!scene) return;
    // Read for each event because the window can be resized between two of them.
    const Vec2 size = ScreenSize();
    switch (kind) {
        case PointerEventKind::Down:
            pointer.Down(*scene, screen, size);
            break;
        case PointerEventKind::Up:
            pointer.Up(*scene, screen, size);
            break;
        default:
            pointer.Move(*scene, screen, size);
            break;
    }
}

void SdlEngine::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        // The game hears of a quit or a minimised window before it happens, to save its progress.
        case SDL_QUIT:
            // A game whose save failed holds the quit to ask the player first.
            if (application.RequestQuit()) device_->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            application.Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            application.Pause(false);
            break;
        case SDL_TEXTINPUT:
            textInput.Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            // A focused text field takes the editing keys (Escape closes its entry, not the panel).
            if (textInput.Focused() != nullptr) {
                HandleTextKey(e.key);
                break;
            }
            HandleShortcutKey(e.key);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                application.Pause(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED && application.IsPaused())
                application.Pause(false);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                sceneRenderer_->Invalidate();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_MOVED)
                RememberWindow();
            break;
        // The wheel scrolls the move list, a row a notch.
        case SDL_MOUSEWHEEL: {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches != 0) keys.Press(notches > 0 ? KeyCommand::ListUp : KeyCommand::ListDown);
            break;
        }
        // Touches arrive as finger events; the mouse events SDL makes from them are skipped.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Pointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Pointer(PointerEventKind::Drag,
                        ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        // One finger is followed at a time: the first down until its up.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                break;
            }
            const Vec2 size = ScreenSize();
            const Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (e.type == SDL_FINGERUP) fingerDown_ = false;
            Pointer(e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                    : e.type == SDL_FINGERUP ? PointerEventKind::Up
                                             : PointerEventKind::Drag,
                    at);
            break;
        }
        default:
            break;
    }
}

void SdlEngine::HandleShortcutKey(const SDL_KeyboardEvent& key) {
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    // Shift and the lock keys do not count as modifiers, so "h" works with Caps Lock on.
    const bool plain = (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
    // The arrows repeat while held (stepping through a replay); the other keys act once.
    switch (key.keysym.sym) {
        case SDLK_LEFT:
            if (plain) keys.Press(KeyCommand::StepBack);
            return;
        case SDLK_RIGHT:
            if (plain) keys.Press(KeyCommand::StepForward);
            return;
        case SDLK_UP:
            if (plain) keys.Press(KeyCommand::ListUp);
            return;
        case SDLK_DOWN:
            if (plain) keys.Press(KeyCommand::ListDown);
            return;
        case SDLK_PAGEUP:
            if (plain) keys.Press(KeyCommand::ListPageUp);
            return;
        case SDLK_PAGEDOWN:
            if (plain) keys.Press(KeyCommand::ListPageDown);
            return;
        default:
            break;
    }
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Stays set until the next PollEvents clears it, so the game sees one press for one
            // frame.
            device_->SetBackPressed(true);
            break;
        case SDLK_z:
            if (ctrl) keys.Press(KeyCommand::Undo);
            break;
        case SDLK_h:
            if (plain) keys.Press(KeyCommand::Hint);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (plain) keys.Press(KeyCommand::Confirm);
            break;
        case SDLK_F11:
            device_->SetFullScreen(!device_->FullScreen());
            break;
        default:
            break;
    }
}

void SdlEngine::RememberWindow() {
    if (!rememberWindow_ || !window_ || !preferences) return;
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    // Full screen, maximised and minimised geometry is not stored, so the last ordinary place
    // survives for the next start. The full-screen bit is part of the desktop full-screen flag as
    // well, so one test covers both modes.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    SDL_GetWindowSize(window_.get(), &width, &height);
    preferences->SetInt(kWindowXKey, x);
    preferences->SetInt(kWindowYKey, y);
    preferences->SetInt(kWindowWidthKey, width);
    preferences->SetInt(kWindowHeightKey, height);
}

void SdlEngine::HandleTextKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            // Backspace repeats while held and keeps deleting; Enter and Escape below ignore
            // repeats so that one press acts once.
            textInput.Press(TextKey::Backspace);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!key.repeat) textInput.Press(TextKey::Enter);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (!key.repeat) textInput.Press(TextKey::Escape);
            break;
        case SDLK_v:
            if ((key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText()) {
                // SDL returns a copy that the caller must release with SDL_free. The pasted text
                // takes the same path as typed text.
                char* text = SDL_GetClipboardText();
                if (text != nullptr) {
                    textInput.Type(text);
                    SDL_free(text);
                }
            }
            break;
        default:
            break;
    }
}

void SdlEngine::OnTextInputActive(bool active, const Rect& imeRect) {
    if (active) {
        SDL_Rect r{static_cast<int>(imeRect.x), static_cast<int>(imeRect.y),
                   static_cast<int>(imeRect.width), static_cast<int>(imeRect.height)};
        // The rectangle is set before input starts, so that an input method can place its window
        // at the field from the outset.
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlEngine::PollEvents() {
    // Cleared before the queue is read, so a back press from the previous frame is not seen twice.
    device_->SetBackPressed(false);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void SdlEngine::Render() {
    // A window keeps what was presented; an unchanged scene is not drawn again (idle menus
    // and games waiting for a move then cost next to nothing). Off-screen always draws.
    if (window_ && !sceneRenderer_->NeedsDraw(scenes.Current(), ScreenSize())) return;
    sceneRenderer_->Draw(scenes.Current(), ScreenSize());
    SDL_RenderPresent(renderer_.get());
    // Comes after the present, so the callback runs once, when the first picture has been handed
    // to SDL.
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        if (onFirstFrame) onFirstFrame();
    }
}

void SdlEngine::RunFrame(double delta) {
    // Events come first so that Frame works with this frame's input and Render shows the result
    // without a frame of delay.
    PollEvents();
    Frame(delta);
    Render();
}

void SdlEngine::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!device_->QuitRequested()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        RunFrame(std::min((start - last) / frequency, MAX_FRAME_DELTA));
        last = start;
        // The target rate caps the loop even with vertical sync on: some drivers report vsync
        // and do not wait. Without a target, vsync paces alone, or a millisecond keeps a
        // core from spinning.
        const int fps = device_->TargetFrameRate();
        const double budget = fps > 0 ? 1.0 / fps : device_->VSyncActive() ? 0 : 0.001;
        const double spent = (SDL_GetPerformanceCounter() - start) / frequency;
        device_->SetLastFrameWorkMs(spent * 1000);
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
}

bool SdlEngine::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    SurfaceHandle copy;
    // Off-screen, the surface is what the renderer draws into, so it is encoded directly. With a
    // window the pixels are first read back into a copy.
    SDL_Surface* image = surface_.get();
    if (!image) {
        const Vec2 size = ScreenSize();
        copy.reset(SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!copy || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          copy->pixels, copy->pitch) != 0) {
            error = std::string("cannot read the screen: ") + SDL_GetError();
            return false;
        }
        image = copy.get();
    }
    std::string png;
    // A failed encoding stops before the file is touched, and error comes from whichever step
    // failed.
    return EncodePng(image, png, error) && WriteFileAtomically(file, png, error);
}

}  // namespace stackmate::platform::sdl
