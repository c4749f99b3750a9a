#pragma once

#include "platform/math.h"

namespace stackmate::platform {

// An orthographic camera: `orthographicSize` is half the visible world height; the view
// is centred on `position` and turned by `rotation` degrees (180 shows the board from
// player 1's side).
struct Camera {
    Vec3 position;
    float rotation = 0;
    float orthographicSize = 5;

    // Screen pixels (origin top-left, y down) of a screen of `screenSize` to world units.
    Vec3 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec3 world, Vec2 screenSize) const;
};

}  // namespace stackmate::platform
