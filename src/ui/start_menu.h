#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "rules/formats_and_modes.h"

namespace stackmate {

class CheckButton;
class Dialog2Box;
class Multiplayer;
class Clickable;
class ConsoleDisplay;
class InputField;
class ListBox;
class PieceMovesView;
class RadioButton;
class SelectButton;
class ShowVolume;
class SliderButton;
class Swiper;

// The main menu's controller: the panels, the options of every mode written into the settings
// of the next game, the save slots' continue offers, the file lists, the rules pages, the
// language, the settings pages, the external links and the developer console.
class StartMenu : public platform::Node::Attachment {
  public:
    static StartMenu* instance;

    // Panels by index (10 and 11 are reserved: the back key does nothing there).
    enum MENU : int {
        MENU_MAIN = 0,
        MENU_ONLINE = 1,
        MENU_COMPUTER = 2,
        MENU_FORMATIONS = 3,
        MENU_PLAYERS = 4,
        MENU_SETTINGS = 5,
        MENU_AUDIO = 6,
        MENU_RULES = 7,
        MENU_REPLAYS = 8,
        MENU_PUZZLES = 9,
        MENU_SEARCH = 10,
        MENU_LOADING = 11,
        MENU_LANGUAGE = 12,
        MENU_CUSTOM_PUZZLES = 13,
        MENU_AGREEMENT = 15,
        MENU_BATTLE = 17,
        MENU_ACCOUNT = 18,
        MENU_MY_GAMES = 19,
        MENU_LEADERBOARD = 20,
        MENU_TRAINER = 21,
        MENU_COUNT = 22,
    };
    // The main menu's message dialogs.
    enum DIALOG_ID : int {
        INVALID = -1,
        QUIT = 0,
        DELETE_REPLAY = 1,
        DELETE_FORMATION = 2,
        CANCEL_GAME = 3,
        LOGIN = 4,
        DISCORD = 5,
        CONTINUE2 = 6,
        CONTINUE1 = 7,
        RATE = 8,
        TUTORIAL = 9,
        CONTINUE3 = 10,
        PRIVATE_ROOM = 11,
        SPECTATE = 12,
        TWITTER = 13,
        DELETE_TESTCASE = 14,
        NOT_BUILT = 15,            // a mode this build does not have yet
        LINK_FAILED = 16,          // an external link that could not be opened
        PREFERENCES_DAMAGED = 17,  // the stored settings were read from a damaged file
        SAVE_SLOT_DAMAGED = 18,    // a save slot that cannot be read, moved aside
        ONLINE_INFO = 19,          // the server's archive or account answer, to be read
        LAST_DIALOG = ONLINE_INFO,
    };
    static constexpr int RULES_MAX_PAGES = 18;
    static constexpr int PIECE_TYPES = 14;

    StartMenu();
    ~StartMenu() override;

    std::array<platform::Node*, MENU_COUNT> menus{};
    std::array<int, MENU_COUNT> menuParents{};
    int activeMenu = MENU_MAIN;

    SelectButton* SELECT_CameraType = nullptr;
    SelectButton* SELECT_FormationType = nullptr;
    SelectButton* SELECT_AI_Gamemode = nullptr;
    SelectButton* SELECT_Player_Gamemode = nullptr;
    SelectButton* SELECT_Online_Gamemode = nullptr;
    SelectButton* SELECT_Player_FormationType = nullptr;
    SelectButton* SELECT_PieceTier = nullptr;
    SelectButton* SELECT_Player = nullptr;
    SelectButton* SELECT_AI_Difficulty = nullptr;
    SelectButton* SELECT_EXPLORE_Difficulty_1 = nullptr;
    SelectButton* SELECT_EXPLORE_Difficulty_2 = nullptr;
    RadioButton* RADIO_AI_GameTimer = nullptr;
    RadioButton* RADIO_AI_PlayerTimer = nullptr;
    RadioButton* RADIO_Player_GameTimer = nullptr;
    RadioButton* RADIO_Player_PlayerTimer = nullptr;
    CheckButton* CHECK_Undo = nullptr;
    CheckButton* CHECK_Tips = nullptr;
    CheckButton* CHECK_Tutor = nullptr;
    CheckButton* CHECK_Coords = nullptr;
    CheckButton* CHECK_Danger = nullptr;
    CheckButton* CHECK_LastMove = nullptr;
    CheckButton* CHECK_Moves = nullptr;
    CheckButton* CHECK_Turn = nullptr;
    CheckButton* CHECK_Privacy = nullptr;
    CheckButton* CHECK_Animation = nullptr;
    CheckButton* CHECK_SFX = nullptr;
    CheckButton* CHECK_Autosave = nullptr;
    CheckButton* CHECK_AgreementPrivacy = nullptr;  // the same consent on the terms screen
    SliderButton* SLIDER_sfxVolume = nullptr;
    SliderButton* SLIDER_BoardScale = nullptr;
    SliderButton* SLIDER_MasterThreads = nullptr;
    ShowVolume* SHOW_sfxVolume = nullptr;  // the sliders' values
    ShowVolume* SHOW_BoardScale = nullptr;
    ShowVolume* SHOW_MasterThreads = nullptr;
    ListBox* LISTBOX_Replay = nullptr;
    ListBox* LISTBOX_Formations = nullptr;
    ListBox* LISTBOX_Puzzles = nullptr;
    ListBox* LISTBOX_Language = nullptr;
    ListBox* LISTBOX_CustomPuzzles = nullptr;
    // The puzzle trainer's panel: the player's rating and streak, the run's theme.
    platform::Node* TEXT_TrainerRating = nullptr;
    platform::Node* TEXT_TrainerStreak = nullptr;
    SelectButton* SELECT_TrainerTheme = nullptr;
    // The rules pages.
    platform::Node* TEXT_Rules = nullptr;       // the plain text view
    platform::Node* TEXT_PieceRules = nullptr;  // the piece view's text
    platform::Node* PANEL_PieceView = nullptr;
    platform::Node* TEXT_PageCounter = nullptr;
    Swiper* SWIPER_Rules = nullptr;
    platform::Node* BUTTON_Pages_Left = nullptr;
    platform::Node* BUTTON_Pages_Right = nullptr;
    platform::Node* tableSprite = nullptr;  // the board picture whose material shows the moves
    platform::Node* pieceSprite = nullptr;
    PieceMovesView* pieceMoves = nullptr;
    int RULES_page = 0;
    platform::Node* TUTORIAL_Swipe = nullptr;
    platform::Node* TEXT_TUTORIAL_Swipe = nullptr;
    Clickable* BUTTON_TUTORIAL_Swipe = nullptr;
    InputField* NAME_INPUTTEXT = nullptr;
    InputField* SERVER_INPUTTEXT = nullptr;  // the online game server's address
    InputField* INPUTTEXT_Room = nullptr;
    // The account panel, the player's games and the leaderboard.
    InputField* INPUTTEXT_AccountName = nullptr;
    InputField* INPUTTEXT_Password = nullptr;
    platform::Node* TEXT_AccountStatus = nullptr;  // on the account panel
    platform::Node* TEXT_OnlineAccount = nullptr;  // on the online panel
    ListBox* LISTBOX_MyGames = nullptr;
    platform::Node* BUTTON_OlderGames = nullptr;
    ListBox* LISTBOX_Leaderboard = nullptr;
    SelectButton* SELECT_Leaderboard_Gamemode = nullptr;
    Swiper* SWIPER_Console = nullptr;
    int consoleStep = 0;
    ConsoleDisplay* console = nullptr;
    std::string piecePictureSet;  // "<sprite=N>" pictures of the stored piece skin

    // Scene start (the controls exist): preferences, language, connections, lists, first panel.
    void Start();
    // The back key, tested every frame.
    void Update();

    void ShowMenu(int menuid);
    void HideMenu();
    void PlayGame(int menuid);
    void SetGameMode(int gamemode);
    void StartGame();
    void PRACTICE_StartGame();
    void PUZZLE_StartGame(int optionid);
    void PUZZLE_CUSTOM_StartGame(int optionid);
    // The trainer's panel shows the stored rating and streak (or why there are no puzzles).
    void TRAINER_Refresh();
    // A rated run from a puzzle near the player's rating of the chosen theme, or the daily
    // puzzle.
    void TRAINER_StartGame(bool daily);
    void REPLAY_StartGame(int optionid);
    void FORMATION_StartGame(int optionid);
    // The most the stored "BoardScale" widens the board's camera (the smallest board).
    static constexpr float BOARD_SCALE_MAX = 2;
    // The saved formations, to start a game of `mode` with the one clicked.
    void OpenFormationPicker(GAME_TYPE mode);
    void TUTORIAL_StartGame(bool play);
    void BUILDMODE_StartGame();
    void EXPLORE_StartGame();
    void QuickMatch(bool roomType);
    void Spectate();
    // ----- accounts (start_menu_account.cpp) -----
    void RatedMatch();
    // Registers (or signs in with) the name and password of the account panel.
    void AccountRequest(bool registering);
    void AccountSignOut();
    // The account's name and ratings, or that the player is a guest, on both panels.
    void ShowAccountStatus();
    // The signed-in player's games from the newest (or, `older`, the next page).
    void ShowMyGames(bool older);
    void OpenArchivedGame(int index);
    // Opens the leaderboard at the variant chosen for online play (choosing it shows its board).
    void OpenLeaderboard();
    // Shows the board of the variant the leaderboard's selector names.
    void ShowLeaderboard();
    void REPLAY_DeleteFile(int optionid);
    void FORMATION_DeleteFile(int optionid);
    void PUZZLE_CUSTOM_DeleteFile(int optionid);
    void LANGUAGE_Select(int optionid);
    void LANGUAGE_SetList(int lang);
    void InitButtons();
    void InitSettings();
    void InitAudioSettings();
    void SaveSettings(bool save);
    void SaveAudioSettings(bool save);
    void SetAgreement();
    void RULES_NextPage(int step);
    void ShowPieceMoves(int oldObjectid, int newObjectid);
    void InitTextSprites();
    void DisableTutor(bool enable);
    void SELECT_AI_DisableFormation(int oldObjectid, int newObjectid);
    void SELECT_PLAYER_DisableFormation(int oldObjectid, int newObjectid);
    void RateGame();
    void TwitterLink();
    void Community();
    void Href(const std::string& link);
    void FinishSwipeTutor();
    void EnableSkipSwipe();
    void ChangeScene(int scene);
    void CONSOLE_Code(int step);
    void Test();
    void Invite() {}
    void AcceptInvite() {}
    void OnDialogResponse(int id, bool response, const std::string& inputtext);

    // Fills the three file lists from the data folder (creating the folders).
    void FillFileLists();
    // The message dialog of a mode this build does not have yet.
    void ShowNotBuilt(int message);
    // What each of the menu's message dialogs shows (message numbers; -1 for no button).
    struct DialogContent {
        int message = -1, accept = -1, decline = -1;
        bool load = false, input = false;
    };
    static DialogContent MenuDialogContent(int id);
    // Opens message dialog `id` (with `message` in place of its own when given).
    void ShowMenuDialog(int id, int message = -1);
    // The four fitting swipes that open the developer console.
    static constexpr std::array<int, 4> CONSOLE_SEQUENCE{1, 1, -1, -1};

  private:
    // The online client, given this menu's dialog, room field and game start.
    Multiplayer& OnlineClient();
    std::unique_ptr<Dialog2Box> onlineDialog_;
    void Connect();
    void LoadGame();
    // The chosen mode's options from its menu into the game settings.
    void ReadModeOptions();
    GAME_TYPE formationMode_ = VERSUS_AI;
    void DeleteSelected(ListBox* list, const std::string& folder, const std::string& extension);
    void ContinueSlot(int slot);
    // Whether the mode's save slot is there to be offered. One its reader refuses is moved
    // aside (the next autosave would replace it) and named to the player instead.
    bool SlotToContinue(int slot);
    std::string damagedSlot_;  // where the SAVE_SLOT_DAMAGED dialog says the slot is kept
    void DeclineSlot(int slot, int panel);
    bool deleteIsFormation_ = false;
    std::string failedLink_;  // the address the LINK_FAILED dialog names
    // The games of LISTBOX_MyGames, in its order; 0 for one that has no replay to open.
    std::vector<int64_t> myGameIds_;
    int64_t myGamesNext_ = 0;  // where the next page of the player's games starts
};

// Where the damaged preferences file is kept (the preference file itself when it was not
// damaged), as the PREFERENCES_DAMAGED dialog names it.
std::string DamagedPreferencesFile();

// "{data folder}/Save/save_{slot}.rpl" exists.
bool SaveSlotExists(int slot);

}  // namespace stackmate
