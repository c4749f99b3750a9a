#pragma once

#include <array>
#include <string>

#include "platform/node.h"
#include "settings/game_modes.h"

namespace stackmate {

// The choices a game is set up from: the mode, the formations, the clocks, the rules variant,
// the computer levels. The menus keep them in the process-wide GameSettings; a game that runs
// without the menus (the server's referee) is given a value of its own.
struct GameChoices {
    int gamemode = 0;       // a GAME_TYPE
    int player = -1;        // the person's side against the computer; -1 = random
    int formationType = 0;  // 0 placed by hand, 1 generated, 2 the saved formationFile
    std::string formationFile;
    static constexpr int MAX_FORMATION_TYPES = 3;
    int cameraType = 0;   // a VIEW_TYPE
    int gameTimer = 0;    // each side's starting clock in seconds; 0 = no clocks
    int playerTimer = 0;  // seconds added after each move
    int puzzles = 0;
    int tiles = 9;
    int gameType = 0;  // rules variant: 0 standard, 1 the 8x8 variant, 2 revised patterns
    bool resumed = false;
    // A replay or puzzle file read instead of the named one (a finished game opened for its
    // review, a position opened on the analysis board).
    std::string sourcePath;
    // The replay is reviewed as soon as it is open; the puzzle is an analysis board (the person
    // plays both sides, Master analyses).
    bool review = false;
    bool analysis = false;
    int difficulty = 0;
    int difficulty_2 = 0;
    // The computer levels offered: the generations' difficulties 0 .. 3 (Beginner to Hard),
    // then Master.
    static constexpr int DIFFICULTY_LEVELS = 5;
    static constexpr int MASTER_DIFFICULTY = 4;
    // Who gives the hints: -1 the tutor of the generations, MASTER_DIFFICULTY the Master player
    // (as it also does in a game against Master).
    int tutorDifficulty = -1;
    // The Master player's time per move in milliseconds (200 .. 10000).
    int masterMoveTime = 1000;
    // A puzzle of the trainer: none, a rated run's or the daily puzzle.
    static constexpr int TRAINER_NONE = 0;
    static constexpr int TRAINER_RUN = 1;
    static constexpr int TRAINER_DAILY = 2;
    int puzzleTrainer = TRAINER_NONE;
    // The run's theme (an index of the trainer's themes; 0 takes every puzzle).
    int trainerTheme = 0;
};

// The choices for the next game, carried from the main menu into the game scene. The setters
// that name a stored key also write it to the engine's preference store.
//
// One object serves the whole process: the first one created becomes `instance`; a later one
// is inert (it never becomes `instance`). Create() makes the shared one under the persistent
// root of the current engine, so it survives scene changes.
class GameSettings : public platform::Node::Attachment, public GameChoices {
  public:
    static GameSettings* instance;

    // Timer options in seconds by their stored numbers: the game clock and the per-move
    // increment. The short clocks (1 and 3 minutes, a 2 s bonus) were added at the end, so
    // the numbers stored before keep their clocks.
    static constexpr std::array<int, 7> GAME_TIMER_OPTIONS{0, 300, 900, 1800, 3600, 60, 180};
    static constexpr std::array<int, 6> PLAYER_TIMER_OPTIONS{0, 5, 15, 30, 60, 2};
    // The table value of an option; 0 for an option outside the table.
    static int GameTimerSeconds(int option);
    static int PlayerTimerSeconds(int option);

    GameSettings();
    ~GameSettings() override;
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The shared object: `instance` when there is one, else a new one attached to the current
    // engine's persistent root.
    static GameSettings& Create();

    void SetGameMode(int gm) { gamemode = gm; }
    int GetGameMode() const { return gamemode; }
    // Stores currentPlayer + 1 under "AI_Player".
    void SetPlayer(int currentPlayer);
    int GetPlayer() const { return player; }
    void SetAIDifficulty(int level);
    void SetExploreDifficulty_1(int level);
    void SetExploreDifficulty_2(int level);
    // Stored under "Player_Formation" (VERSUS_PLAYER) or "AI_Formation" (VERSUS_AI).
    void SetFormationType(int type);
    int GetFormationType() const { return formationType; }
    // The file the game reads: a formation, puzzle, replay or save slot by its name.
    void SetFormationName(const std::string& file);
    // A saved formation chosen in the picker: also the picker's next preselected entry.
    void SetSavedFormation(const std::string& name);
    const std::string& GetFormationFile() const { return formationFile; }
    void SetCameraType(int type);
    int GetCameraType() const { return cameraType; }
    // With `seconds` the value is taken as it stands (a replay's clock); otherwise it is an
    // option 0 to 4, converted by the table and stored under "AI_GameTimer" (VERSUS_AI) or
    // "Player_GameTimer".
    void SetGameTimer(int option, bool seconds);
    int GetGameTimer() const { return gameTimer; }
    void SetPlayerTimer(int option, bool seconds);
    int GetPlayerTimer() const { return playerTimer; }
    bool IsResumed() const { return resumed; }
    void ResumeGame() { resumed = true; }
    int GetTiles() const { return tiles; }
    int GetPuzzleCount() const { return puzzles; }
    void SetPuzzleCount(int count) { puzzles = count; }
    // Sets the rules variant and the board size that goes with it (8 for variant 1, else 9);
    // stored per mode (VERSUS_PLAYER, VERSUS_AI, ONLINE) and flushed.
    void SetGameType(int type);
    int GetGameType() const { return gameType; }
    // Completes the settings before a game starts (the 8x8 board of variant 1, a random side
    // against the computer). False when a saved formation is asked for without a name.
    bool ValidateSettings();
    // Clears the per-game part; the side, camera type and levels stay.
    void Reset();
};

}  // namespace stackmate
