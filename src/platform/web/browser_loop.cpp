#include "platform/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/sdl/sdl_engine.h"
#include "platform/web/browser_storage.h"

namespace stackmate::platform::web {
namespace {

constexpr double MAX_FRAME_DELTA = 0.25;  // a hidden tab's pause is not replayed in steps
constexpr int WAITING_INTERVAL_MS = 50;   // while the stored files are read
// The browser's audio rests this long after the last sound: a running audio graph mixes
// silence all the time, which is most of an idle page's work.
constexpr double AUDIO_REST_AFTER = 2.0;

struct BrowserGame {
    std::function<void(Engine&)> setup;
    std::unique_ptr<sdl::SdlEngine> engine;
    double lastFrame = 0;
    int appliedRate = -1;
    bool ended = false;
    double lastSound = -100;
};

BrowserGame& Game() {
    static BrowserGame game;
    return game;
}

// Tells the page (its own script shows it) that the game cannot run or has ended.
void TellPage(const char* event, const std::string& text) {
    EM_ASM(
        {
            if (Module.onGameEvent) Module.onGameEvent(UTF8ToString($0), UTF8ToString($1));
        },
        event, text.c_str());
}

// The browser's timer follows the governor's rate; without one, the display's own frames.
void ApplyFrameRate(BrowserGame& game) {
    const int rate = game.engine->Device().TargetFrameRate();
    if (rate == game.appliedRate) return;
    game.appliedRate = rate;
    if (rate > 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, std::max(1, 1000 / rate));
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// Suspends the page's audio while no sound plays and wakes it for the next one (the first
// sound's few milliseconds of waking are not heard as a delay).
void RestAudio(BrowserGame& game, double now) {
    const bool playing = game.engine->audio && game.engine->audio->IsPlaying();
    if (playing) game.lastSound = now;
    const bool wanted = playing || now - game.lastSound < AUDIO_REST_AFTER;
    // Asked every frame: the page's first gesture wakes the audio on its own.
    EM_ASM(
        {
            var context = Module.SDL2 && Module.SDL2.audioContext;
            if (!context) return;
            if ($0) {
                if (context.state == "suspended") context.resume();
            } else if (context.state == "running") {
                context.suspend();
            }
        },
        wanted);
}

void Frame() {
    BrowserGame& game = Game();
    if (!game.engine || game.ended) return;
    const double now = emscripten_get_now() / 1000;
    const double delta = std::clamp(now - game.lastFrame, 0.0, MAX_FRAME_DELTA);
    game.lastFrame = now;
    game.engine->RunFrame(delta);
    game.engine->Device().SetLastFrameWorkMs(emscripten_get_now() - now * 1000);
    if (game.engine->Device().QuitRequested()) {
        // A page cannot close itself: the game stops and the page says so.
        game.ended = true;
        if (game.engine->preferences) game.engine->preferences->Flush();
        emscripten_cancel_main_loop();
        TellPage("ended", "");
        return;
    }
    RestAudio(game, now);
    ApplyFrameRate(game);
}

// The canvas's size in CSS pixels: the window's size in SDL's units.
void CanvasSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = std::max(1, static_cast<int>(w));
    height = std::max(1, static_cast<int>(h));
}

// A hidden page is a game in the background: it is saved as a desktop game is when minimised.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    BrowserGame& game = Game();
    if (!game.engine) return EM_FALSE;
    game.engine->application.Pause(event->hidden != 0);
    if (event->hidden && game.engine->preferences) game.engine->preferences->Flush();
    return EM_FALSE;
}

const char* OnLeaving(int, const void*, void*) {
    BrowserGame& game = Game();
    if (game.engine && !game.ended) {
        game.engine->application.Pause(true);
        if (game.engine->preferences) game.engine->preferences->Flush();
    }
    return nullptr;  // no question to the player
}

void StartEngine() {
    BrowserGame& game = Game();
    sdl::SdlEngineOptions options;
    CanvasSize(options.width, options.height);
    // WebGL draws; the desktop's check for a graphics device does not apply.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // The page's keys other than the game's (reload, the browser's own) stay the browser's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    std::string error;
    game.engine = sdl::SdlEngine::Create(options, error);
    if (!game.engine) {
        LogError("the game cannot start: " + error);
        TellPage("failed", error);
        return;
    }
    game.setup(*game.engine);
    game.lastFrame = emscripten_get_now() / 1000;
    game.engine->onFirstFrame = [] { TellPage("first-frame", ""); };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, &OnLeaving);
    ApplyFrameRate(game);
}

}  // namespace

void RunInBrowser(std::function<void(Engine&)> setup) {
    Game().setup = std::move(setup);
    // The loop runs from now on; it draws nothing until the engine is there.
    emscripten_set_main_loop(&Frame, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, WAITING_INTERVAL_MS);
    BrowserStorage::Open([](bool) { StartEngine(); });
}

}  // namespace stackmate::platform::web

// The browser's back button (the page turns it into this call): the back key, as Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void stackmate_press_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}
