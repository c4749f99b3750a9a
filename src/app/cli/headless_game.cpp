/*
 * Sets up a game that runs without a window and builds the scene in which a saved replay is played
 * back. PrepareHeadlessGame has to come first, because the playback builder uses the global game
 * settings without checking that they exist. The values of the replay file reach the scene through
 * those shared settings, so they are written before the scene is built.
 */
#include "app/cli/headless_game.h"

#include "game/game_manager.h"
#include "game/replay.h"
#include "game/replay_file.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

void PrepareHeadlessGame(platform::HeadlessEngine& engine) {
    engine.MakeCurrent();
    engine.drawsPictures = false;
    Preferences::Init();
    Language::Create().LoadLanguage(0);
    GameSettings::Create();
    engine.preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, 0);
    engine.preferences->SetInt(Preferences::KEY_TUTOR, 0);
    engine.preferences->SetInt(Preferences::KEY_AUTOSAVE, 0);
}

ReplayPlayback BuildReplayPlayback(platform::Scene& scene, const ReplayFile& file,
                                   const std::string& path) {
    GameSettings& settings = *GameSettings::instance;
    settings.gamemode = REPLAY;
    settings.resumed = false;
    settings.tiles = file.tiles;
    settings.gameType = file.formatType;
    settings.formationType = 1;
    ReplayPlayback out;
    out.game = BuildGameScene(scene, [&](GameManager& g) {
        out.replay = dynamic_cast<Replay*>(g.GetReplay());
        if (out.replay != nullptr) out.replay->sourcePath = path;
    });
    // If either pointer is missing both come back null, so a caller never gets a game without its
    // replay.
    if (out.game == nullptr || out.replay == nullptr) return {};
    return out;
}

const char* SideName(int side) {
    switch (side) {
        case 0:
            return "white";
        case 1:
            return "black";
        case -1:
            return "draw";
        default:
            return "none";
    }
}

}  // namespace stackmate::cli
