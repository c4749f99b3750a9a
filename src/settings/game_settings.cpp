/*
 * Holds the choices for the next game in memory and mirrors many of them to the preference store
 * as they are set. What is stored is the menu's number, which can differ from the field: clocks
 * are kept in seconds but stored as options. Several setters pick their key from `gamemode`, so
 * SetGameMode has to come before them. ValidateSettings completes the choices before a game, and
 * Reset clears the per-game ones without touching the store.
 */
#include "settings/game_settings.h"

#include "platform/random.h"
#include "platform/shared_instance.h"
#include "settings/preferences.h"

namespace stackmate {
namespace {

// With no store the write is skipped, and the choice still holds in memory for this run.
void StoreInt(const char* key, int value) {
    if (platform::PreferenceStore* store = Preferences::Store()) store->SetInt(key, value);
}

template <size_t N>
int OptionValue(const std::array<int, N>& table, int option) {
    return option >= 0 && option < static_cast<int>(N) ? table[option] : 0;
}

}  // namespace

GameSettings* GameSettings::instance = nullptr;

GameSettings::GameSettings() {
    ClaimInstance(this);
}

GameSettings::~GameSettings() {
    ReleaseInstance(this);
}

GameSettings& GameSettings::Create() {
    return CreateSharedInstance<GameSettings>("GameSettings");
}

int GameSettings::GameTimerSeconds(int option) {
    return OptionValue(GAME_TIMER_OPTIONS, option);
}

int GameSettings::PlayerTimerSeconds(int option) {
    return OptionValue(PLAYER_TIMER_OPTIONS, option);
}

// The shift by one keeps the stored number from being negative for the random side: -1, 0 and 1
// are stored as 0, 1 and 2.
void GameSettings::SetPlayer(int currentPlayer) {
    player = currentPlayer;
    StoreInt(Preferences::KEY_AI_PLAYER, currentPlayer + 1);
}

void GameSettings::SetAIDifficulty(int level) {
    difficulty = level;
    StoreInt(Preferences::KEY_AI_DIFFICULTY, level);
}

// Shares the `difficulty` field with SetAIDifficulty, so the later call wins in memory while each
// keeps its own stored key.
void GameSettings::SetExploreDifficulty_1(int level) {
    difficulty = level;
    StoreInt(Preferences::KEY_EXPLORE_DIFFICULTY_1, level);
}

void GameSettings::SetExploreDifficulty_2(int level) {
    difficulty_2 = level;
    StoreInt(Preferences::KEY_EXPLORE_DIFFICULTY_2, level);
}

// In a mode other than these two the type applies to the coming game but is not remembered.
void GameSettings::SetFormationType(int type) {
    formationType = type;
    if (gamemode == VERSUS_PLAYER) StoreInt(Preferences::KEY_PLAYER_FORMATION, type);
    if (gamemode == VERSUS_AI) StoreInt(Preferences::KEY_AI_FORMATION, type);
}

void GameSettings::SetFormationName(const std::string& file) {
    formationFile = file;
}

void GameSettings::SetSavedFormation(const std::string& name) {
    formationFile = name;
    if (platform::PreferenceStore* store = Preferences::Store())
        store->SetString(Preferences::KEY_LAST_FORMATION, name);
}

void GameSettings::SetCameraType(int type) {
    cameraType = type;
    StoreInt(Preferences::KEY_CAMERA_TYPE, type);
}

// Option 5 sets 60 seconds and stores 5. A value given in seconds is neither looked up nor stored,
// so a replay's clock leaves the person's preference alone. Every mode but VERSUS_AI shares the
// player key.
void GameSettings::SetGameTimer(int option, bool seconds) {
    if (seconds) {
        gameTimer = option;
        return;
    }
    gameTimer = GameTimerSeconds(option);
    StoreInt(
        gamemode == VERSUS_AI ? Preferences::KEY_AI_GAMETIMER : Preferences::KEY_PLAYER_GAMETIMER,
        option);
}

void GameSettings::SetPlayerTimer(int option, bool seconds) {
    if (seconds) {
        playerTimer = option;
        return;
    }
    playerTimer = PlayerTimerSeconds(option);
    StoreInt(gamemode == VERSUS_AI ? Preferences::KEY_AI_PLAYERTIMER
                                   : Preferences::KEY_PLAYER_PLAYERTIMER,
             option);
}

void GameSettings::SetGameType(int type) {
    gameType = type;
    // The board size always follows the variant, so a standard game chosen after the 8x8
    // variant is played on 9x9 again.
    tiles = FormatTiles(type);
    const char* key = nullptr;
    if (gamemode == VERSUS_PLAYER) key = Preferences::KEY_PLAYER_GAMEMODE;
    if (gamemode == VERSUS_AI) key = Preferences::KEY_AI_GAMEMODE;
    if (gamemode == ONLINE) key = Preferences::KEY_ONLINE_GAMEMODE;
    // In other modes the variant and board size are already set by now; only the storing is
    // skipped.
    if (!key) return;
    if (platform::PreferenceStore* store = Preferences::Store()) {
        store->SetInt(key, type);
        store->Flush();
    }
}

bool GameSettings::ValidateSettings() {
    if (gameType == SMALL_BOARD_FORMAT) tiles = SMALL_BOARD_TILES;
    if (gamemode != VERSUS_AI && gamemode != VERSUS_PLAYER) return true;
    // The drawn side goes straight into the field, not through SetPlayer, so the stored preference
    // stays on random.
    if (gamemode == VERSUS_AI && player == -1) player = platform::Random::Shared().Range(0, 2);
    // Reached only in the two local modes; the others returned above without a check of the
    // formation.
    return !(formationType == 2 && formationFile.empty());
}

// Fields are cleared directly instead of through the setters, which would overwrite the stored
// preferences with zeros. The mode is cleared as well, so it must be set again before a setter
// that chooses its key by mode.
void GameSettings::Reset() {
    formationType = 0;
    resumed = false;
    gameTimer = 0;
    playerTimer = 0;
    gamemode = 0;
    formationFile.clear();
    sourcePath.clear();
    review = false;
    analysis = false;
    tiles = 9;
    gameType = 0;
    puzzleTrainer = TRAINER_NONE;
}

}  // namespace stackmate
