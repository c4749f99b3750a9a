// SDL events pushed into SDL's queue take the path of a real mouse, finger or key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdl_fixture.h"

namespace stackmate::platform::sdl::test {
namespace {

class SdlInputTest : public SdlTest {
  protected:
    SdlInputTest() {
        width = 540;
        height = 960;
    }

    // A 100 x 100 button in the middle of the canvas that records what reaches it.
    void ShowButton() {
        Show([this](Scene& scene) {
            Node* canvas = scene.root.AddChild("canvas");
            canvas->space = Space::Screen;
            Node* button = canvas->AddChild("button");
            button->localPosition = {270, 480, 0};
            button->pointer = PointerArea{
                {100, 100}, [this](const PointerEvent& e) { events.push_back(e); }, true};
        });
    }

    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }

    std::vector<PointerEventKind> Kinds() const {
        std::vector<PointerEventKind> kinds;
        for (const PointerEvent& e : events)
            kinds.push_back(e.kind);
        return kinds;
    }

    std::vector<PointerEvent> events;
};

using K = PointerEventKind;

TEST_F(SdlInputTest, MouseAndFingerReachThePointerArea) {
    ShowButton();
    PushMouse(SDL_MOUSEMOTION, 270, 480);
    PushMouse(SDL_MOUSEBUTTONDOWN, 275, 470);
    PushMouse(SDL_MOUSEBUTTONDOWN, 275, 470, 0, SDL_BUTTON_RIGHT);  // not a pointer press
    PushMouse(SDL_MOUSEBUTTONUP, 275, 470);
    engine->PollEvents();
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Enter, K::Down, K::Up, K::Click}));
    ASSERT_FALSE(events.empty());
    // Window pixels in, canvas pixels (origin bottom-left) at the area.
    EXPECT_FLOAT_EQ(events[1].screen.x, 275);
    EXPECT_FLOAT_EQ(events[1].world.x, 275);
    EXPECT_FLOAT_EQ(events[1].world.y, 490);

    // A touch: the finger's events count, the mouse events SDL makes from it do not; a second
    // finger is ignored while the first is down.
    events.clear();
    PushMouse(SDL_MOUSEMOTION, 10, 10);  // leave the button
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID);
    engine->PollEvents();
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Exit, K::Enter, K::Down, K::Up, K::Click}));
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyForOneFrameAndClosingQuits) {
    ShowButton();
    PushKey(SDLK_a);
    engine->PollEvents();
    EXPECT_FALSE(engine->device->BackPressed());
    PushKey(SDLK_ESCAPE);
    engine->PollEvents();
    EXPECT_TRUE(engine->device->BackPressed());
    engine->PollEvents();
    EXPECT_FALSE(engine->device->BackPressed());

    EXPECT_FALSE(engine->device->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine->PollEvents();
    EXPECT_TRUE(engine->device->QuitRequested());
    engine->Run();  // returns at once: a quit is pending
}

// The desktop's shortcut keys become the engine's key commands for one frame; F11 switches
// full screen on and off.
TEST_F(SdlInputTest, ShortcutKeysBecomeKeyCommandsForOneFrame) {
    ShowButton();
    using C = KeyCommand;
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        std::vector<C> pressed;
    } cases[] = {
        {SDLK_z, KMOD_LCTRL, 0, {C::Undo}},
        {SDLK_z, KMOD_NONE, 0, {}},
        {SDLK_z, KMOD_LCTRL, 1, {}},  // a held key undoes once
        {SDLK_h, KMOD_NONE, 0, {C::Hint}},
        {SDLK_h, KMOD_LCTRL, 0, {}},
        {SDLK_LEFT, KMOD_NONE, 0, {C::StepBack}},
        {SDLK_RIGHT, KMOD_NONE, 1, {C::StepForward}},  // a held arrow keeps stepping
        {SDLK_RETURN, KMOD_NONE, 0, {C::Confirm}},
        {SDLK_KP_ENTER, KMOD_NONE, 0, {C::Confirm}},
        {SDLK_a, KMOD_NONE, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key) + std::string(c.mod ? " with Ctrl" : "") +
                     (c.repeat ? " repeated" : ""));
        PushKey(c.key, c.mod, c.repeat);
        engine->PollEvents();
        for (int i = 0; i < static_cast<int>(C::Count); ++i) {
            const C command = static_cast<C>(i);
            const bool expected =
                std::find(c.pressed.begin(), c.pressed.end(), command) != c.pressed.end();
            EXPECT_EQ(engine->keys.Pressed(command), expected) << "command " << i;
        }
        EXPECT_FALSE(engine->device->BackPressed());
        engine->RunFrame(1.0 / 60);
        for (int i = 0; i < static_cast<int>(C::Count); ++i)
            EXPECT_FALSE(engine->keys.Pressed(static_cast<C>(i))) << "gone after the frame";
    }

    EXPECT_FALSE(engine->device->FullScreen());
    PushKey(SDLK_F11);
    engine->PollEvents();
    EXPECT_TRUE(engine->device->FullScreen());
    PushKey(SDLK_F11, KMOD_NONE, 1);  // held: no flicker
    engine->PollEvents();
    EXPECT_TRUE(engine->device->FullScreen());
    PushKey(SDLK_F11);
    engine->PollEvents();
    EXPECT_FALSE(engine->device->FullScreen());
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
