#pragma once

#include <string>

namespace stackmate {

namespace platform {
class PreferenceStore;
}

// The keys of the preference store, and the upgrade of a store of any older layout.
class Preferences {
  public:
    static constexpr const char* KEY_PREF_VERSION = "PrefVer";
    static constexpr const char* KEY_AI_PLAYER = "AI_Player";
    static constexpr const char* KEY_AI_FORMATION = "AI_Formation";
    static constexpr const char* KEY_PLAYER_FORMATION = "Player_Formation";
    static constexpr const char* KEY_AI_GAMETIMER = "AI_GameTimer";
    static constexpr const char* KEY_AI_PLAYERTIMER = "AI_PlayerTimer";
    static constexpr const char* KEY_PLAYER_GAMETIMER = "Player_GameTimer";
    static constexpr const char* KEY_PLAYER_PLAYERTIMER = "Player_PlayerTimer";
    static constexpr const char* KEY_AI_GAMEMODE = "AI_gamemode";
    static constexpr const char* KEY_PLAYER_GAMEMODE = "Player_gamemode";
    static constexpr const char* KEY_ONLINE_GAMEMODE = "Online_gamemode";
    static constexpr const char* KEY_AI_DIFFICULTY = "AI_Difficulty";
    static constexpr const char* KEY_EXPLORE_DIFFICULTY_1 = "Explore_Difficulty_1";
    static constexpr const char* KEY_EXPLORE_DIFFICULTY_2 = "Explore_Difficulty_2";
    static constexpr const char* KEY_CAMERA_TYPE = "CameraType";
    static constexpr const char* KEY_LANGUAGE = "Language";
    static constexpr const char* KEY_SHOW_MARKER_DANGER = "ShowDanger";
    static constexpr const char* KEY_SHOW_MARKER_LASTMOVE = "ShowLastMove";
    static constexpr const char* KEY_SHOW_MARKER_MOVES = "ShowMoves";
    static constexpr const char* KEY_UNDO = "Undo";
    static constexpr const char* KEY_TIPS = "Tips";
    static constexpr const char* KEY_TUTOR = "Tutor";
    static constexpr const char* KEY_COORDINATES = "Coordinates";
    static constexpr const char* KEY_PLAYER_TURN = "ActivePlayer";
    static constexpr const char* KEY_ANIMATED_MOVE = "AnimateMove";
    static constexpr const char* KEY_REMEMBER_SPAWN = "RememberSpawn";
    static constexpr const char* KEY_AUTOSAVE = "AutoSave";
    static constexpr const char* KEY_LAST_FORMATION = "LastFormation";
    static constexpr const char* KEY_TABLE_MATERIAL = "TableMaterial";
    static constexpr const char* KEY_PIECE_SKIN = "PieceSkin";
    static constexpr const char* KEY_MARKER_SELECT = "MarkerSelect";
    static constexpr const char* KEY_MARKER_LASTMOVE = "MarkerLastMove";
    static constexpr const char* KEY_MARKER_MOVE = "MarkerMove";
    static constexpr const char* KEY_MARKER_ATTACKED = "MarkerAttacked";
    static constexpr const char* KEY_AGREEMENT = "Agreement";
    static constexpr const char* KEY_GDPR = "GDPR";
    static constexpr const char* KEY_TUTORIAL_SWIPE = "SwipeTutor";
    static constexpr const char* KEY_TUTORIAL_GAME = "Tutorial";
    static constexpr const char* KEY_TUTORIAL_PRACTICE = "Tutorial_Practice";
    static constexpr const char* KEY_TUTORIAL_REPLAY = "Tutorial_Replay";
    // Followed by the decimal puzzle / 32 (see PuzzleProgressKey).
    static constexpr const char* KEY_PUZZLE_PROGRESS = "Puzzle_";
    static constexpr const char* KEY_ENABLE_SFX = "enableSFX";
    static constexpr const char* KEY_VOLUME_SFX = "sfxVolume";
    static constexpr const char* KEY_NAME_PLAYER1 = "namePlayer1";
    static constexpr const char* KEY_BOARD_SCALE = "BoardScale";
    static constexpr const char* KEY_GOOGLE_LOGIN = "AutoLogin";
    static constexpr const char* KEY_AD_SHOW = "AdShowTimer";
    // The Master player's search threads; absent (or out of range) means the default.
    static constexpr const char* KEY_MASTER_THREADS = "MasterThreads";

    // The layout version Init brings every store to.
    static constexpr int CURRENT_VERSION = 9;

    // Solved-puzzle bits: puzzle i is bit (i mod 32) of the value under "Puzzle_" + i / 32.
    static std::string PuzzleProgressKey(int puzzle);
    static int PuzzleProgressBit(int puzzle);
    static bool IsPuzzleSolved(int puzzle);
    // Sets the puzzle's bit in the store (not flushed).
    static void MarkPuzzleSolved(int puzzle);

    // The Master player's search threads: the stored number within 1 .. MaxMasterThreads(), or
    // by default half the machine's cores (at least 1).
    static int MasterThreads();
    static int DefaultMasterThreads();
    // The most the setting offers: the machine's cores (at least 2, at most 64).
    static int MaxMasterThreads();

    // The current engine's preference store; null when there is no engine or no store.
    static platform::PreferenceStore* Store();

    // Lays out a new store, or raises an older one step by step to CURRENT_VERSION, then
    // flushes it. A store at the current version is left as it is. A store read from a damaged
    // file keeps every entry that read well, whatever its version said, and the keys of the
    // current layout that it lost take the values a new store starts with.
    static void Init();
};

}  // namespace stackmate
