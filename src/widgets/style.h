#pragma once

#include <functional>
#include <string>

#include "platform/node.h"
#include "widgets/clickable.h"

// The one look of every panel and dialog (docs/interface.md): a palette, a type scale, the
// shapes of buttons, rows and lists, and builders that make them.
namespace stackmate::style {

using platform::Color;

inline constexpr float CANVAS_WIDTH = 540;
inline constexpr float CANVAS_HEIGHT = 960;

// Palette.
inline constexpr Color BACKGROUND{0.094f, 0.102f, 0.118f, 1};
inline constexpr Color PANEL{0.145f, 0.157f, 0.188f, 1};
inline constexpr Color ROW{0.188f, 0.200f, 0.239f, 1};
inline constexpr Color TEXT{0.95f, 0.95f, 0.95f, 1};
inline constexpr Color MUTED{0.66f, 0.68f, 0.74f, 1};
inline constexpr Color ACCENT{0.96f, 0.74f, 0.30f, 1};
inline constexpr Color OFF{0.45f, 0.47f, 0.53f, 1};
inline constexpr Color DIM{0, 0, 0, 0.847f};
inline constexpr StateColors PRIMARY{{0.20f, 0.42f, 0.75f, 1},
                                     {0.27f, 0.51f, 0.86f, 1},
                                     {0.14f, 0.31f, 0.58f, 1},
                                     {0.22f, 0.24f, 0.29f, 1}};
inline constexpr StateColors SECONDARY{{0.26f, 0.28f, 0.33f, 1},
                                       {0.33f, 0.36f, 0.42f, 1},
                                       {0.19f, 0.21f, 0.25f, 1},
                                       {0.20f, 0.21f, 0.24f, 1}};
inline constexpr StateColors DANGER{{0.62f, 0.22f, 0.22f, 1},
                                    {0.74f, 0.28f, 0.28f, 1},
                                    {0.47f, 0.16f, 0.16f, 1},
                                    {0.22f, 0.24f, 0.29f, 1}};
// Rows and list slots: transparent until the pointer comes.
inline constexpr StateColors ROW_STATES{{0.188f, 0.200f, 0.239f, 1},
                                        {0.235f, 0.25f, 0.30f, 1},
                                        {0.16f, 0.17f, 0.20f, 1},
                                        {0.17f, 0.18f, 0.21f, 1}};

// Type scale (canvas pixels).
inline constexpr float TITLE = 40;
inline constexpr float HEADING = 28;
inline constexpr float BODY = 22;
inline constexpr float SMALL = 18;

// Shapes and spacing.
inline constexpr float MARGIN = 30;
inline constexpr float CONTENT_WIDTH = CANVAS_WIDTH - 2 * MARGIN;  // 480
inline constexpr float BUTTON_HEIGHT = 60;
inline constexpr float ROW_HEIGHT = 56;
inline constexpr float GAP = 12;
inline constexpr float ARROW_SIZE = 48;

// Drawing order of the layers.
inline constexpr int PANEL_ORDER = 300;
inline constexpr int DIALOG_ORDER = 900;

// A label of `size` centred on `position` (its parent's frame).
platform::Node* Label(platform::Node* parent, const std::string& name, const std::string& text,
                      platform::Vec3 position, platform::Vec2 size, float fontSize,
                      Color color = TEXT, platform::TextAlign align = platform::TextAlign::Center);
// A rectangle.
platform::Node* Box(platform::Node* parent, const std::string& name, platform::Vec3 position,
                    platform::Vec2 size, Color color);
// A button with its caption as first child; `onClick` runs on a click.
Clickable& Button(platform::Node* parent, const std::string& name, const std::string& text,
                  platform::Vec3 position, platform::Vec2 size, const StateColors& colors,
                  std::function<void()> onClick, float fontSize = BODY);
// Sets the drawing order of a subtree: each node gets `order` + its depth below `root`.
void Layer(platform::Node* root, int order);

}  // namespace stackmate::style
