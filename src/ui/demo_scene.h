#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace stackmate {

// A stand-in for the menus until they exist: a 9 x 9 board of light and dark squares, a few
// towers of one to three tiers of placeholder tokens for both sides, and a rich-text label with
// bold, a colour and an inline picture. Square (x, y) (x the row from side 0's edge, y the
// column) is centred on world point (y, x).
namespace demo {
constexpr int BOARD_SQUARES = 9;
constexpr platform::Color LIGHT_SQUARE{0.93f, 0.85f, 0.70f, 1};
constexpr platform::Color DARK_SQUARE{0.52f, 0.36f, 0.23f, 1};
// Token fill per side.
constexpr platform::Color SIDE_FILL[2] = {{0.97f, 0.97f, 0.93f, 1}, {0.13f, 0.13f, 0.16f, 1}};
constexpr platform::Color SIDE_BORDER[2] = {{0.20f, 0.20f, 0.22f, 1}, {0.86f, 0.86f, 0.86f, 1}};
// The colour of the label's coloured words.
constexpr unsigned LABEL_ACCENT_RGB = 0xFF1122;
// Each tier up is drawn this much higher (world units) and this much smaller.
constexpr float TIER_RISE = 0.1f;
constexpr float TIER_SHRINK = 0.08f;
constexpr float TOKEN_SIZE = 0.82f;
}  // namespace demo

// Builds the demo into a scene (and registers its pictures with the shared registry).
void BuildDemoScene(platform::Scene& scene);
// Registers the demo as scene 0.
void RegisterDemoScene(platform::SceneLoader& loader);
// What the game starts with for now: the demo registered and loaded.
void StartDemo(platform::Engine& engine);

}  // namespace stackmate
