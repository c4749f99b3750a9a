/*
 * Turns a press and a release on a node into at most one swipe event. The press stores its x, and
 * the release is measured against it.
 */
#include "widgets/swiper.h"

#include <cmath>

namespace stackmate {

Swiper& Swiper::Make(platform::Node* node, platform::Vec2 size) {
    Swiper& s = node->Attach<Swiper>();
    node->pointer.emplace();
    node->pointer->size = size;
    node->pointer->onEvent = [&s](const platform::PointerEvent& e) {
        if (e.kind == platform::PointerEventKind::Down) s.PointerDown(e.world.x);
        if (e.kind == platform::PointerEventKind::Up) s.PointerUp(e.world.x);
    };
    return s;
}

void Swiper::PointerUp(float x) {
    const float d = clickPos - x;
    // From 100 to 60, d is 40, so OnSwipe gets +invert.
    if (std::fabs(d) > MIN_DISTANCE) OnSwipe(invert * (d > 0 ? 1 : -1));
}

}  // namespace stackmate
