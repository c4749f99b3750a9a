#pragma once

namespace stackmate::platform::sdl {

// Where a window opens and its size, in screen points; a position may be SDL's "centred".
struct WindowPlace {
    int x, y, width, height;
};
// An area of a display free for windows (without the panels and docks).
struct ScreenArea {
    int x, y, width, height;
};

// What the window manager's frame (the title bar) takes above the window's contents.
inline constexpr int WINDOW_FRAME_ALLOWANCE = 40;

// `place` made to fit `area`: no side larger than the area (the height leaves room for the
// frame), and a given position moved so that the whole window stays on it.
WindowPlace FitWindowToArea(WindowPlace place, const ScreenArea& area, bool centred);

}  // namespace stackmate::platform::sdl
