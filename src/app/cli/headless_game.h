#pragma once

#include <string>

#include "platform/headless/headless_engine.h"

namespace stackmate::cli {

// Makes the engine current and lays out what a game scene needs: the stored preferences (moves
// land at once, no tutor, no autosave), the English message table and the settings of the
// next game. Nothing is shown, so no pictures are rendered.
void PrepareHeadlessGame(platform::HeadlessEngine& engine);

// "white", "black", "draw" or "none" for a side number (-1 a draw, anything else none).
const char* SideName(int side);

}  // namespace stackmate::cli
