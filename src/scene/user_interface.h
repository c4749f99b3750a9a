#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/camera.h"
#include "platform/node.h"

namespace stackmate {

class GameController;
class InputField;

// The game scene's display: names, clocks, piece counters and turn markers of both players,
// the last-move and info lines, the in-game menu (pause and game end) and the camera poses.
class UserInterface : public platform::Node::Attachment, public GameObserver {
  public:
    // ----- GameObserver -----
    void OnActivePlayer(int side) override { ShowActivePlayer(side); }
    void OnPlayerName(int side, const std::string& name) override { SetPlayerName(side, name); }
    void OnPieceCount(int side, int count) override { SetPlayerTimeLeft(side, count); }
    void OnClock(int side, float seconds) override { SetPlayerTimer(side, seconds); }
    void OnMoveClockEnabled(int side) override { EnablePlayerTimeLeft(side); }
    void OnMoveLogged(const std::string& text) override { LogLastMove(text); }
    void OnInfo(const std::string& text) override { ShowMessage(text); }
    void OnWatchers(int count) override { ShowWatchers(count); }
    void OnTutorButtons(bool enabled) override { EnableTutorButtons(enabled); }
    void OnMenu(bool show) override { ShowMenu(show); }
    void OnCheck(bool inCheck) override { EnableCheckMessage(inCheck); }
    void OnInteraction(const std::string& text) override { ShowInteraction(text); }
    void OnTip(int sprite, int message, bool skip, bool canGoBack) override {
        TUTORIAL_ShowMessage(sprite, message, skip, canGoBack);
    }
    void OnClocksUsed(bool used) override { UseTimers(used); }
    void OnUndoDisabled() override { DisableUndo(); }
    void OnTipsDisabled() override { DisableTips(); }
    void OnActivePlayerMarked(bool marked) override { EnableActivePlayer(marked); }
    void OnMenuMessage(const std::string& title, const std::string& description) override {
        ShowMenu(title, description, true);
    }

    std::array<platform::Node*, 2> TEXT_PlayerName{};
    std::array<platform::Node*, 2> TEXT_PlayerTimer{};
    std::array<platform::Node*, 2> TEXT_ONLINE_PlayerTimer{};  // the piece counters
    std::array<platform::Node*, 2> PlayerTurn{};
    std::array<platform::Node*, 2> playerPanels{};  // each player's name, clock and counter
    platform::Node* INFO = nullptr;
    platform::Node* TEXT_LastMove = nullptr;
    // How many watch an online game ("Watching: 3"); empty when nobody does.
    platform::Node* TEXT_Watchers = nullptr;
    platform::Node* TEXT_Interact = nullptr;
    platform::Node* MENU_GameEnded = nullptr;
    platform::Node* TEXT_MenuTitle = nullptr;
    platform::Node* TEXT_MenuDescription = nullptr;
    platform::Node* BUTTON_Pause = nullptr;
    // Hides the menu whenever the pause button is not offered, so that the menu never traps
    // the player (before the first turn, at the end of a game).
    platform::Node* BUTTON_CloseMenu = nullptr;
    platform::Node* coll = nullptr;  // full-screen overlay that blocks the board
    platform::Node* BUTTON_Undo = nullptr;
    platform::Node* BUTTON_Tips = nullptr;  // the movable-pieces tip
    platform::Node* BUTTON_Hint = nullptr;  // the tutor's suggested move, shown with a tutor
    bool showActivePlayer = true;
    bool check = false;
    bool menuActive = false;
    bool pause = true;
    std::string pieces;  // the piece picture set used by <sprite=N> in the HUD's lines
    std::array<float, 2> camRotations{};
    std::array<platform::Vec3, 2> camPositions{};

    // The tip box of the tutorial and of the one-time tips: the message, the previous and next
    // buttons and the "don't show this again" check box.
    platform::Node* TUTORIAL_Box = nullptr;
    platform::Node* TUTORIAL_Text = nullptr;
    platform::Node* TUTORIAL_Previous = nullptr;
    platform::Node* TUTORIAL_Skip = nullptr;
    int tutorialMessage = -1;   // the message shown, -1 when the box is closed
    bool tutorialSkip = false;  // the check box is ticked
    // What the next (+1) and previous (-1) buttons do with the shown message and the box.
    std::function<void(int value, int step, bool skip)> onTutorialStep;

    platform::Camera* camera = nullptr;
    GameController* controller = nullptr;
    int tiles = 9;
    // Where the board is shown, in canvas units (the layout sets it for the window's shape);
    // the camera is placed so that the board's squares fill it.
    platform::Rect boardArea{0, 210, 540, 540};

    // ----- the name-entry dialog (saving replays, formations and built challenges) -----
    enum ID : int {
        DIALOG_INVALID = 0,
        DIALOG_SAVE_REPLAY = 1,
        DIALOG_SAVE_FORMATION_WHITE = 2,
        DIALOG_SAVE_FORMATION_BLACK = 3,
        DIALOG_SAVE_CHALLENGE = 4,
    };
    platform::Node* DIALOG = nullptr;
    platform::Node* DIALOG_TITLE = nullptr;
    platform::Node* DIALOG_DESCRIPTION = nullptr;  // shown as the field's placeholder
    InputField* DIALOG_INPUTTEXT = nullptr;
    platform::Node* BUTTON_Confirm = nullptr;
    platform::Node* BUTTON_Cancel = nullptr;
    platform::Node* BUTTON_SaveReplay = nullptr;
    platform::Node* BUTTON_SaveFormation1 = nullptr;
    platform::Node* BUTTON_SaveFormation2 = nullptr;
    ID currentDialogid = DIALOG_INVALID;
    platform::Node* currentDialogParent = nullptr;
    platform::Vec3 dialogPos;
    float dialogKeyboardHeight = 0;

    // What the dialogs ask of the game; an operation left empty is one this build does not
    // have (the dialog then says so instead of doing nothing).
    struct Operations {
        std::function<bool(int formation)> canSaveFormation;
        std::function<bool(int formation)> formationExists;
        std::function<bool(int formation, const std::string& name)> saveFormation;
        std::function<bool()> canSaveReplay;
        std::function<bool(const std::string& name)> saveReplay;
        std::function<bool()> canSaveChallenge;
        std::function<bool(const std::string& name)> saveChallenge;
        // Why the last save could not be written ("" when it was refused for its name).
        std::function<std::string()> lastWriteError;
        std::function<void()> cancelOnline;
        std::function<void()> reconnect;
        std::function<void()> openCommunity;
    } operations;

    void Saveformation(int formation);
    void SaveReplay();
    void SaveChallenge();
    void ShowDialog(ID dialogid, platform::Node* parentMenu, const std::string& title,
                    const std::string& description, const std::string& ok,
                    const std::string& cancel);
    void ShowDialog(ID dialogid, const std::string& title, const std::string& response);
    void OnResponse(bool response);
    void OnDialogResponse(int id, bool response, const std::string& inputtext);
    void OnMultiplayerDisconnect();
    // The name filter: ASCII letters and digits, '-', '_' and code points 1040 to 1103.
    static bool ValidateInput(char32_t lastChar);
    // After each frame: the name dialog rises above an on-screen keyboard.
    void FollowKeyboard();
    // Registers with the scene's message dialog and the frame loop (called by Start).
    void ConnectDialogs();
    void DisconnectDialogs();
    ~UserInterface() override;

    // Scene start: the camera fits the board's width, the HUD's lines take the piece set
    // of the stored skin and the two camera poses are taken.
    void Start();

    void ShowMessage(const std::string& message);
    void ShowWatchers(int count);
    void LogLastMove(const std::string& message);
    void ShowInteraction(const std::string& message);
    void ShowMenu(bool show);
    void ShowMenu(const std::string& title, const std::string& description, bool show);
    void MainMenu();
    void ShowActivePlayer(int currentPlayer);
    void SetPlayerName(int currentPlayer, const std::string& name);
    std::string GetPlayerName(int currentPlayer) const;
    void SetPlayerTimer(int currentPlayer, float time);
    void UseTimers(bool enable);
    void SetPlayerTimeLeft(int currentPlayer, int time);
    void EnablePlayerTimeLeft(int currentPlayer);
    void DisableUndo();
    void DisableTips();
    // The Tips and Hint buttons: shown dimmed and not answering clicks while the pieces are
    // placed (they have nothing to show then), usable during the free moves.
    void EnableTutorButtons(bool enabled);
    void EnableActivePlayer(bool enable) { showActivePlayer = enable; }
    void EnableCheckMessage(bool _check) { check = _check; }
    void RotateInfo();
    void RotateTips(int currentPlayer);
    void OnCameraChanged();
    void SetPlayerTurnSkin(const std::string& skin);
    void ChangeCamera(int currentPlayer);
    void AdjustCamera(float boardTiles);
    // Places both camera poses (and the camera in the current one) so that the board fills
    // `boardArea` in a window of the screen's size, widened by the stored "BoardScale".
    void PlaceCamera();
    // Hides the coordinate labels beyond the board and moves the far-edge ones to its edge.
    void AdjustGrid(platform::Node* grid, int boardTiles);

    // A negative message closes the tip box; else it shows the message, with the picture set
    // `spriteid` (the piece pictures) when not negative, the previous button when canGoBack
    // and the unticked check box when skip.
    void TUTORIAL_ShowMessage(int spriteid, int messageid, bool skip, bool canGoBack);
    void TUTORIAL_Step(int step);
    // The face of the tip box's check box: "[x] Don't show this again" when checked.
    static std::string SkipText(bool checked);
    static constexpr int DONT_SHOW_AGAIN = 208;
    void TUTORIAL_ToggleSkip();
    bool IsTipShown() const { return tutorialMessage >= 0; }

    // The clock text: minutes, " : ", seconds with two digits.
    // Minutes and seconds ("4 : 05"); under ten seconds with the tenths ("0 : 09.4").
    static std::string ClockText(float time);

  private:
    int cameraTiles_ = 9;  // the board size the camera fits (AdjustCamera)
    int cameraSide_ = 0;   // the pose the camera stands in (ChangeCamera)
};

}  // namespace stackmate
