#pragma once

#include <functional>
#include <string>

#include "platform/input.h"
#include "platform/node.h"

namespace stackmate {

// The look and draw order shared by the game scene's HUD, menus and mode panels.
inline constexpr float kCanvasWidth = platform::PointerInput::kCanvasSize.x;
inline constexpr float kCanvasHeight = platform::PointerInput::kCanvasSize.y;
inline constexpr platform::Color kPanelColor{0.12f, 0.12f, 0.14f, 0.92f};
// The boxes over the dimmed board (the in-game menus): nothing shows through them.
inline constexpr platform::Color kOpaquePanelColor{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1};
inline constexpr platform::Color kTextColor{0.95f, 0.95f, 0.95f, 1};

// Draw order: board, markers under the pieces, pieces, markers over the pieces, HUD, menu.
inline constexpr int kBoardOrder = 0;
inline constexpr int kUnderMarkerOrder = 10;
inline constexpr int kOverMarkerOrder = 60;
inline constexpr int kHudOrder = 100;
inline constexpr int kOverlayOrder = 200;
inline constexpr int kMenuOrder = 210;

platform::Node* AddLabel(platform::Node* parent, const std::string& name, platform::Vec3 position,
                         platform::Vec2 size, float fontSize, platform::Color color,
                         platform::TextAlign align = platform::TextAlign::Center);

// A button with hover and pressed states and a centred label child named "text"; a click
// calls onClick.
platform::Node* AddButton(platform::Node* parent, const std::string& name, const std::string& text,
                          platform::Vec3 position, platform::Vec2 size, int order,
                          std::function<void()> onClick);

// A button whose face is message `message`: its label is named with the number, so every
// language loaded later refills it.
platform::Node* AddButton(platform::Node* parent, const std::string& name, int message,
                          platform::Vec3 position, platform::Vec2 size, int order,
                          std::function<void()> onClick);

}  // namespace stackmate
