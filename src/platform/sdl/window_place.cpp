/*
 * Shrinks a window to a display area before shifting it, because the position limits depend on the
 * reduced size.
 */
#include "platform/sdl/window_place.h"

#include <algorithm>

namespace stackmate::platform::sdl {

WindowPlace FitWindowToArea(WindowPlace place, const ScreenArea& area, bool centred) {
    if (area.width <= 0 || area.height <= 0) return place;
    place.width = std::min(place.width, area.width);
    place.height = std::min(place.height, std::max(1, area.height - WINDOW_FRAME_ALLOWANCE));
    if (centred) return place;
    // The width is at most the area's by now, so the upper bound cannot fall below the lower one,
    // which std::clamp requires.
    place.x = std::clamp(place.x, area.x, area.x + area.width - place.width);
    place.y = std::clamp(place.y, area.y, area.y + area.height - place.height);
    return place;
}

}  // namespace stackmate::platform::sdl
