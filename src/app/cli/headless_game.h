#pragma once

#include <string>

#include "platform/headless/headless_engine.h"
#include "platform/scene.h"

namespace stackmate {
class GameManager;
class Replay;
struct ReplayFile;
}  // namespace stackmate

namespace stackmate::cli {

// Makes the engine current and lays out what a game scene needs: the stored preferences (moves
// land at once, no tutor, no autosave), the English message table and the settings of the
// next game. Nothing is shown, so no pictures are rendered.
void PrepareHeadlessGame(platform::HeadlessEngine& engine);

// The game scene of a replay's playback, built in `scene` with the settings of `file` (read
// from `path`): its game and its playback, either null when the scene could not be set up.
struct ReplayPlayback {
    GameManager* game = nullptr;
    Replay* replay = nullptr;
};
ReplayPlayback BuildReplayPlayback(platform::Scene& scene, const ReplayFile& file,
                                   const std::string& path);

// "white", "black", "draw" or "none" for a side number (-1 a draw, anything else none).
const char* SideName(int side);

}  // namespace stackmate::cli
