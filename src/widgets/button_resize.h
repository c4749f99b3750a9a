#pragma once

#include "platform/node.h"

namespace stackmate {

// Narrows a control on wide screens: when width / height > 0.6 its x scale becomes
// 0.6 / (width / height).
inline void ButtonResize(platform::Node& node, platform::Vec2 screen) {
    if (screen.y <= 0) return;
    const float aspect = screen.x / screen.y;
    if (aspect > 0.6f) node.localScale = {0.6f / aspect, 1, 1};
}

}  // namespace stackmate
