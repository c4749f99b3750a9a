#include "app/cli/headless_game.h"

#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"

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
