/*
 * Runs the main menu, from opening and closing panels to filling the shared game settings and
 * loading the game scene. A mode button usually ends in StartGame, which reads the mode's
 * controls, settles the formation and passes to LoadGame; resumed saves, replays and other direct
 * starts skip some of these steps. Questions go out through ShowMenuDialog under an id, and the
 * answer comes back to OnDialogResponse with the same id, where the interrupted action goes on.
 * Navigation rests on activeMenu and menuParents, which ShowMenu and HideMenu keep in step. The
 * panel and control pointers have to be set before Start runs, since Start connects them and
 * registers the frame callback.
 */
#include "ui/start_menu.h"

#include "game/replay_file.h"
#include "online/multiplayer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/links.h"
#include "settings/preferences.h"
#include "ui/dialog2_box.h"
#include "ui/game_scene_builder.h"
#include "ui/mode_availability.h"
#include "widgets/check_button.h"
#include "widgets/clickable.h"
#include "widgets/console_display.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/swiper.h"

namespace stackmate {

StartMenu* StartMenu::instance = nullptr;

namespace {

// Needs a current engine, so functions that may run without one, such as the destructor and
// SaveSlotExists, test HasCurrent before calling it.
platform::Engine& Eng() {
    return platform::Engine::Get();
}

// The methods below rely on getting the same object from each call: the mode stored by SetGameMode
// is read back by StartGame, ReadModeOptions and LoadGame.
GameSettings& Settings() {
    return GameSettings::Create();
}

}  // namespace

// The values are message, accept, decline, load and input, in that order. An id without a case
// gets the defaults, whose message of -1 makes ShowMenuDialog return without opening anything.
StartMenu::DialogContent StartMenu::MenuDialogContent(int id) {
    switch (id) {
        case QUIT:
            return {Language::QUIT, Language::YES, Language::NO};
        case DELETE_REPLAY:
        case DELETE_TESTCASE:
            return {Language::DELETE_REPLAY, Language::YES, Language::NO};
        case DELETE_FORMATION:
            return {Language::DELETE_FORMATION, Language::YES, Language::NO};
        case CANCEL_GAME:  // the search: its one button cancels it
            return {Language::SEARCHING, Language::CANCEL, -1, true};
        case LOGIN:
            return {Language::LOGIN, Language::OK, -1};
        case DISCORD:
            return {Language::ERROR_QUICK_MATCH2, Language::YES, Language::NO};
        case CONTINUE1:
        case CONTINUE2:
        case CONTINUE3:
            return {Language::CONTINUE_GAME, Language::YES, Language::NO};
        case RATE:
            return {Language::RATE_GAME, Language::YES, Language::CANCEL};
        case TUTORIAL:
            return {Language::TUTORIAL, Language::YES, Language::NO};
        case PRIVATE_ROOM:
            return {Language::PRIVATE_ROOM, Language::YES, Language::NO, false, true};
        case SPECTATE:
            return {164, Language::YES, Language::NO};
        case TWITTER:
            return {Language::TWITTER_LINK, Language::YES, Language::CANCEL};
        case NOT_BUILT:
            return {Language::NOT_BUILT, Language::OK, -1};
        case LINK_FAILED:
            return {Language::LINK_FAILED, Language::OK, -1};
        case PREFERENCES_DAMAGED:
            return {Language::PREFERENCES_DAMAGED, Language::OK, -1};
        case SAVE_SLOT_DAMAGED:
            return {Language::SAVE_SLOT_DAMAGED, Language::OK, -1};
        case ONLINE_INFO:
            return {Language::ARCHIVE_UNREACHABLE, Language::OK, -1};
        default:
            return {};
    }
}

// A given message replaces only the text. The buttons and the id stay those of the dialog asked
// for, so the answer is still handled under that id: LoadGame shows ONLINE_NOT_BUILT this way with
// the single OK button of NOT_BUILT.
void StartMenu::ShowMenuDialog(int id, int message) {
    DialogContent c = MenuDialogContent(id);
    if (message >= 0) c.message = message;
    if (Dialog2::instance == nullptr || c.message < 0) return;
    // The failed link's message names the address (a screenshot of it shows the community's),
    // the damaged settings' message where the damaged file is kept.
    const std::string address = failedLink_.empty() ? LinkAddress(LINK_COMMUNITY) : failedLink_;
    std::string text = Language::Message(c.message);
    if (id == LINK_FAILED) text = Format(text, {address});
    if (id == PREFERENCES_DAMAGED) text = Format(text, {DamagedPreferencesFile()});
    // With no slot recorded the Save folder is named instead, and where the data folder gives no
    // full path the text falls back to the relative name.
    if (id == SAVE_SLOT_DAMAGED) {
        const auto path = platform::Engine::HasCurrent() && Eng().data
                              ? Eng().data->Resolve(damagedSlot_.empty() ? "Save" : damagedSlot_)
                              : std::nullopt;
        text = Format(text, {path ? path->string() : damagedSlot_});
    }
    // A decline of -1 must not reach Language::Message, so a dialog with one button passes an
    // empty second label.
    Dialog2::instance->ShowDialog(id, text, Language::Message(c.accept),
                                  c.decline >= 0 ? Language::Message(c.decline) : "", c.load,
                                  c.input);
}

// Gives an empty string when there is no engine or preference store, so callers need no test of
// their own.
std::string DamagedPreferencesFile() {
    if (!platform::Engine::HasCurrent() || !Eng().preferences) return {};
    const platform::PreferenceStore& store = *Eng().preferences;
    const std::filesystem::path& kept = store.DamagedFile();
    return (kept.empty() ? store.File() : kept).string();
}

// The slot number is the value of the game mode it belongs to, so each local mode has one save.
// Only the file's presence is tested here; SlotToContinue checks that it can be read.
bool SaveSlotExists(int slot) {
    return platform::Engine::HasCurrent() && Eng().data &&
           Eng().data->Exists("Save/save_" + std::to_string(slot) + ".rpl");
}

// The first menu built becomes the instance, and a later one leaves it alone. Every panel gets the
// main panel as its parent before the exceptions are written, so the fill has to come first. A
// parent of -1 means that opening the panel hides no other.
StartMenu::StartMenu() {
    if (instance == nullptr) instance = this;
    menuParents.fill(MENU_MAIN);
    menuParents[MENU_MAIN] = -1;
    menuParents[MENU_AGREEMENT] = -1;
    // Only the starting value: OpenFormationPicker changes this parent to the panel of the mode
    // that opened the list.
    menuParents[MENU_FORMATIONS] = MENU_COMPUTER;
    menuParents[MENU_AUDIO] = MENU_SETTINGS;
    menuParents[MENU_CUSTOM_PUZZLES] = MENU_PUZZLES;
    menuParents[MENU_TRAINER] = MENU_PUZZLES;
    menuParents[MENU_ACCOUNT] = MENU_ONLINE;
    menuParents[MENU_MY_GAMES] = MENU_ACCOUNT;
    menuParents[MENU_LEADERBOARD] = MENU_ONLINE;
}

// The frame and timer callbacks hold a plain pointer to this menu, so they are removed here before
// it goes away. The engine may already be gone by then, which is why it is tested first.
StartMenu::~StartMenu() {
    if (instance == this) instance = nullptr;
    if (platform::Engine::HasCurrent()) {
        Eng().frames.RemoveAll(this);
        Eng().timers.CancelAll(this);
    }
}

// The preferences are initialised before the first value is read from them, and the stored
// language is loaded before any list or dialog asks for its texts.
void StartMenu::Start() {
    Preferences::Init();
    Language& language = Language::Create();
    language.LoadLanguage(Eng().preferences->GetInt(Preferences::KEY_LANGUAGE));
    language.Init();
    Connect();
    InitTextSprites();
    FillFileLists();
    ShowAccountStatus();
    LANGUAGE_SetList(language.GetLanguage());
    if (Dialog2::instance != nullptr)
        Dialog2::instance->OnDialogResponse.Subscribe(
            [this](int id, bool response, const std::string& text) {
                OnDialogResponse(id, response, text);
            });
    // ShowMenu hides only the parent of the panel it opens, so a panel left active in the scene
    // would stay visible behind the first one.
    for (platform::Node* menu : menus)
        if (menu != nullptr) menu->active = false;
    ShowMenu(Eng().preferences->GetInt(Preferences::KEY_AGREEMENT) == 0 ? MENU_AGREEMENT
                                                                        : MENU_MAIN);
    // Settings read from a damaged file: the player is told once, over the first panel.
    if (Eng().preferences->DamageNoticePending()) {
        Eng().preferences->DamageNoticeShown();
        ShowMenuDialog(PREFERENCES_DAMAGED);
    }
    if (Eng().preferences->GetInt(Preferences::KEY_TUTORIAL_SWIPE) > 0) {
        if (TUTORIAL_Swipe != nullptr) TUTORIAL_Swipe->active = false;
        // A null pointer is how Update and ShowMenu know that the swipe tutorial is over: the back
        // key may then leave the rules, and no timer is scheduled.
        TUTORIAL_Swipe = nullptr;
    } else if (BUTTON_TUTORIAL_Swipe != nullptr) {
        // The button starts disabled; ShowMenu schedules EnableSkipSwipe for two seconds after the
        // rules open.
        BUTTON_TUTORIAL_Swipe->SetInteractable(false);
    }
    // The callback is registered under this menu as its owner, which is the key the destructor
    // uses to remove it.
    Eng().frames.OnUpdate(this, [this](float) { Update(); });
}

// A control that was not set is left unconnected, so a scene may leave some out. The handlers
// capture this menu, which has to be alive whenever a control fires, and Start calls this once so
// that each event has one handler.
void StartMenu::Connect() {
    if (CHECK_Tips != nullptr)
        CHECK_Tips->OnChangeValue.Subscribe([this](bool on) { DisableTutor(on); });
    if (SELECT_PieceTier != nullptr)
        SELECT_PieceTier->OnChangeValue.Subscribe([this](int a, int b) { ShowPieceMoves(a, b); });
    if (SELECT_AI_Gamemode != nullptr)
        SELECT_AI_Gamemode->OnChangeValue.Subscribe(
            [this](int a, int b) { SELECT_AI_DisableFormation(a, b); });
    if (SELECT_Player_Gamemode != nullptr)
        SELECT_Player_Gamemode->OnChangeValue.Subscribe(
            [this](int a, int b) { SELECT_PLAYER_DisableFormation(a, b); });
    if (SWIPER_Rules != nullptr)
        SWIPER_Rules->OnSwipe.Subscribe([this](int dir) { RULES_NextPage(dir); });
    if (LISTBOX_Replay != nullptr) {
        LISTBOX_Replay->OnItemSelected.Subscribe([this](int i) { REPLAY_StartGame(i); });
        LISTBOX_Replay->OnItemDeleted.Subscribe([this](int i) { REPLAY_DeleteFile(i); });
    }
    if (LISTBOX_Formations != nullptr) {
        LISTBOX_Formations->OnItemSelected.Subscribe([this](int i) { FORMATION_StartGame(i); });
        LISTBOX_Formations->OnItemDeleted.Subscribe([this](int i) { FORMATION_DeleteFile(i); });
    }
    if (LISTBOX_Puzzles != nullptr)
        LISTBOX_Puzzles->OnItemSelected.Subscribe([this](int i) { PUZZLE_StartGame(i); });
    if (LISTBOX_Language != nullptr)
        LISTBOX_Language->OnItemSelected.Subscribe([this](int i) { LANGUAGE_Select(i); });
    if (LISTBOX_CustomPuzzles != nullptr) {
        LISTBOX_CustomPuzzles->OnItemSelected.Subscribe(
            [this](int i) { PUZZLE_CUSTOM_StartGame(i); });
        LISTBOX_CustomPuzzles->OnItemDeleted.Subscribe(
            [this](int i) { PUZZLE_CUSTOM_DeleteFile(i); });
    }
    if (SWIPER_Console != nullptr)
        SWIPER_Console->OnSwipe.Subscribe([this](int dir) { CONSOLE_Code(dir); });
    if (LISTBOX_MyGames != nullptr)
        LISTBOX_MyGames->OnItemSelected.Subscribe([this](int i) { OpenArchivedGame(i); });
    // The old and new option are ignored because ShowLeaderboard takes the variant from the
    // selector itself.
    if (SELECT_Leaderboard_Gamemode != nullptr)
        SELECT_Leaderboard_Gamemode->OnChangeValue.Subscribe(
            [this](int, int) { ShowLeaderboard(); });
}

// An open dialog takes the back key first, as a refusal, and the panel under it stays as it is.
// Only without a dialog does the active panel decide what the key does.
void StartMenu::Update() {
    if (!Eng().device || !Eng().device->BackPressed()) return;
    if (Dialog2::instance != nullptr && Dialog2::instance->IsOpen()) {
        Dialog2::instance->Response(false);
        return;
    }
    switch (activeMenu) {
        case MENU_SEARCH:
        case MENU_LOADING:
            return;
        case MENU_RULES:
            // While the swipe tutorial is still there, the back key cannot leave the rules.
            if (TUTORIAL_Swipe != nullptr) return;
            HideMenu();
            return;
        case MENU_SETTINGS:
            // This panel is left through SaveSettings with false, not directly through HideMenu as
            // in the default case.
            SaveSettings(false);
            return;
        case MENU_AGREEMENT:
            // The terms must be accepted to play: leaving them asks to quit.
            ShowMenuDialog(QUIT);
            return;
        default:
            HideMenu();
    }
}

// An index out of range or a panel that was not set changes nothing, and activeMenu keeps its
// value. Only the direct parent is hidden: opening MENU_AUDIO hides MENU_SETTINGS and touches no
// other panel.
void StartMenu::ShowMenu(int menuid) {
    if (menuid < 0 || menuid >= MENU_COUNT || menus[menuid] == nullptr) return;
    menus[menuid]->active = true;
    activeMenu = menuid;
    const int parent = menuParents[menuid];
    if (parent >= 0 && menus[parent] != nullptr) menus[parent]->active = false;
    if (menuid == MENU_TRAINER) TRAINER_Refresh();
    if (menuid == MENU_RULES) {
        // The page is reset before the call with a step of 0, so the rules open at the first page
        // and not where the reader last left them.
        RULES_page = 0;
        RULES_NextPage(0);
        if (TUTORIAL_Swipe != nullptr)
            Eng().timers.Schedule(this, "EnableSkipSwipe", 2.0, [this] { EnableSkipSwipe(); });
    }
}

// Goes one level up the parent chain: from MENU_MY_GAMES the calls lead to MENU_ACCOUNT,
// MENU_ONLINE and MENU_MAIN, and the next one asks to quit. A panel with parent -1 goes back to
// the main panel.
void StartMenu::HideMenu() {
    if (activeMenu == MENU_MAIN) {
        ShowMenuDialog(QUIT);
        return;
    }
    // The panel has to be switched off before ShowMenu runs, because ShowMenu overwrites
    // activeMenu and would hide only the parent of the panel it opens.
    if (menus[activeMenu] != nullptr) menus[activeMenu]->active = false;
    const int parent = menuParents[activeMenu];
    ShowMenu(parent >= 0 ? parent : MENU_MAIN);
}

// Tries three things in order: the tutorial offer, the offer to continue a saved game, and the
// mode's options panel. The first two stop here and OnDialogResponse carries on from the answer.
// If the slot turns out unreadable, SlotToContinue opens its own dialog and returns false, so the
// options panel still opens.
void StartMenu::PlayGame(int menuid) {
    if (menuid == MENU_COMPUTER && ModeAvailable(GAME_TYPE::TUTORIAL) &&
        Eng().preferences->GetInt(Preferences::KEY_TUTORIAL_GAME) == 0) {
        ShowMenuDialog(TUTORIAL);
        return;
    }
    if (SlotToContinue(menuid == MENU_COMPUTER ? VERSUS_AI : VERSUS_PLAYER)) {
        ShowMenuDialog(menuid == MENU_COMPUTER ? CONTINUE2 : CONTINUE1);
        return;
    }
    ShowMenu(menuid);
}

// Practice and puzzle start at once, and AI_BATTLE goes through its save slot or its panel. Any
// other mode is only stored, with no panel opened and no game started.
void StartMenu::SetGameMode(int gamemode) {
    Settings().SetGameMode(gamemode);
    if (gamemode == PRACTICE || gamemode == PUZZLE) {
        StartGame();
    } else if (gamemode == AI_BATTLE) {
        if (SlotToContinue(AI_BATTLE))
            ShowMenuDialog(CONTINUE3);
        else
            ShowMenu(MENU_BATTLE);
    }
}

void StartMenu::StartGame() {
    // The options are read first because the formation type and game type tested below come from
    // the mode's controls.
    ReadModeOptions();
    GameSettings& settings = Settings();
    const bool localMatch = settings.gamemode == VERSUS_PLAYER || settings.gamemode == VERSUS_AI;
    // For example, VERSUS_AI with formation type 2 and game type 0 opens the picker when the list
    // has entries and returns without loading. With an empty list the type becomes 1 and the start
    // goes on. Game type 1 skips this choice.
    if (localMatch && settings.formationType == 2 && settings.gameType != 1) {
        // A saved formation is always chosen from the list: the name left from an earlier
        // game (a replay, a puzzle, a save slot) is no choice of formation.
        if (LISTBOX_Formations != nullptr && !LISTBOX_Formations->IsEmpty()) {
            OpenFormationPicker(static_cast<GAME_TYPE>(settings.gamemode));
            return;
        }
        settings.SetFormationType(1);
    }
    // An online game is not validated here, because the test of the mode comes first. For other
    // modes a failed validation falls back to formation type 1, except with game type 1, which
    // keeps its formation type.
    if (settings.gamemode != ONLINE && !settings.ValidateSettings() && settings.gameType != 1)
        settings.SetFormationType(1);
    LoadGame();
}

// The list later reports only the index clicked, so the mode is remembered for
// FORMATION_StartGame. The parent has to be changed before ShowMenu, which uses it to hide the
// right options panel; HideMenu uses it to return there.
void StartMenu::OpenFormationPicker(GAME_TYPE mode) {
    formationMode_ = mode;
    menuParents[MENU_FORMATIONS] = mode == VERSUS_PLAYER ? MENU_PLAYERS : MENU_COMPUTER;
    ShowMenu(MENU_FORMATIONS);
}

// The branch depends on the stored game mode, so SetGameMode has to come before this call. A
// control that was not set counts as option 0, and modes other than the two local ones leave the
// settings as they are.
void StartMenu::ReadModeOptions() {
    GameSettings& settings = Settings();
    const auto option = [](SelectButton* s) { return s != nullptr ? s->GetOption() : 0; };
    const auto radio = [](RadioButton* r) { return r != nullptr ? r->GetOption() : 0; };
    if (settings.gamemode == VERSUS_PLAYER) {
        settings.SetCameraType(option(SELECT_CameraType));
        settings.SetGameTimer(radio(RADIO_Player_GameTimer), false);
        settings.SetPlayerTimer(radio(RADIO_Player_PlayerTimer), false);
        settings.SetFormationType(option(SELECT_Player_FormationType));
        settings.SetGameType(option(SELECT_Player_Gamemode));
    } else if (settings.gamemode == VERSUS_AI) {
        settings.SetFormationType(option(SELECT_FormationType));
        settings.SetGameType(option(SELECT_AI_Gamemode));
        // The options are shifted down by one: option 0 stores -1, option 1 stores 0 and option 2
        // stores 1. A missing selector therefore stores -1.
        settings.SetPlayer(option(SELECT_Player) - 1);
        settings.SetGameTimer(radio(RADIO_AI_GameTimer), false);
        settings.SetPlayerTimer(radio(RADIO_AI_PlayerTimer), false);
        settings.SetAIDifficulty(option(SELECT_AI_Difficulty));
    }
}

// The common last step of most starts. A mode that is not available leaves the player in the menu
// with a message, and nothing is flushed or loaded.
void StartMenu::LoadGame() {
    const auto mode = static_cast<GAME_TYPE>(Settings().gamemode);
    if (!ModeAvailable(mode)) {
        ShowNotBuilt(mode == ONLINE ? Language::ONLINE_NOT_BUILT : Language::NOT_BUILT);
        return;
    }
    // The options just chosen are the next start's defaults: stored before the game loads.
    Eng().preferences->Flush();
    ChangeScene(GAME_SCENE);
}

void StartMenu::ShowNotBuilt(int message) {
    ShowMenuDialog(NOT_BUILT, message);
}

void StartMenu::PRACTICE_StartGame() {
    Settings().SetGameMode(PRACTICE);
    StartGame();
}

// The list index becomes part of the name, so item 3 starts "Puzzle_3". This goes through
// StartGame and is validated there, while a custom puzzle takes its name from its list and goes
// straight to LoadGame.
void StartMenu::PUZZLE_StartGame(int optionid) {
    Settings().SetGameMode(PUZZLE);
    Settings().SetFormationName("Puzzle_" + std::to_string(optionid));
    StartGame();
}

void StartMenu::PUZZLE_CUSTOM_StartGame(int optionid) {
    Settings().SetGameMode(PUZZLE);
    if (LISTBOX_CustomPuzzles != nullptr)
        Settings().SetFormationName(LISTBOX_CustomPuzzles->GetName(optionid));
    LoadGame();
}

void StartMenu::REPLAY_StartGame(int optionid) {
    GameSettings& settings = Settings();
    settings.SetGameMode(REPLAY);
    // A replay starts with game type 0, whatever the last match left in the settings.
    settings.gameType = 0;
    if (LISTBOX_Replay != nullptr) settings.SetFormationName(LISTBOX_Replay->GetName(optionid));
    LoadGame();
}

void StartMenu::FORMATION_StartGame(int optionid) {
    if (LISTBOX_Formations == nullptr) return;
    // The list opened from the mode's menu starts that mode with the mode's options.
    GameSettings& settings = Settings();
    settings.SetGameMode(formationMode_);
    // The mode has to be set before this call, which reads that mode's controls. It also
    // overwrites the formation type from the selector, so the 2 for a saved formation is written
    // afterwards. The game then goes to LoadGame, because StartGame would open the picker again.
    ReadModeOptions();
    settings.formationType = 2;
    settings.SetSavedFormation(LISTBOX_Formations->GetName(optionid));
    settings.ValidateSettings();
    LoadGame();
}

void StartMenu::TUTORIAL_StartGame(bool play) {
    // Stored for either answer, so PlayGame makes the offer only once. The flush is done here
    // because declining opens the options panel and never reaches the one in LoadGame.
    Eng().preferences->SetInt(Preferences::KEY_TUTORIAL_GAME, 1);
    Eng().preferences->Flush();
    if (play) {
        Settings().SetGameMode(GAME_TYPE::TUTORIAL);
        LoadGame();
    } else {
        ShowMenu(MENU_COMPUTER);
    }
}

void StartMenu::BUILDMODE_StartGame() {
    Settings().SetGameMode(BUILDMODE);
    LoadGame();
}

// A missing selector leaves its earlier difficulty in the settings. The start goes directly to
// LoadGame, so the formation checks of StartGame do not apply.
void StartMenu::EXPLORE_StartGame() {
    GameSettings& settings = Settings();
    if (SELECT_EXPLORE_Difficulty_1 != nullptr)
        settings.SetExploreDifficulty_1(SELECT_EXPLORE_Difficulty_1->GetOption());
    if (SELECT_EXPLORE_Difficulty_2 != nullptr)
        settings.SetExploreDifficulty_2(SELECT_EXPLORE_Difficulty_2->GetOption());
    settings.SetGameMode(AI_BATTLE);
    LoadGame();
}

// The client is set up again on each call, so the room name is the one typed at that moment. The
// dialog box is made on first use and stays owned by this menu; the client gets only a plain
// pointer to it.
Multiplayer& StartMenu::OnlineClient() {
    Multiplayer& online = Multiplayer::Create();
    if (!onlineDialog_) onlineDialog_ = std::make_unique<Dialog2Box>();
    online.dialog = onlineDialog_.get();
    online.roomName = INPUTTEXT_Room != nullptr ? INPUTTEXT_Room->Text() : "";
    // A match found (or a watched game's snapshot) starts the online game from here.
    online.startGameFromMenu = [this] {
        // This runs later, when a match is found, so the online mode is set again in case another
        // menu action has changed it since.
        Settings().SetGameMode(ONLINE);
        Settings().ValidateSettings();
        LoadGame();
    };
    return online;
}

void StartMenu::QuickMatch(bool roomType) {
    Settings().SetGameMode(ONLINE);
    if (SELECT_Online_Gamemode != nullptr)
        Settings().SetGameType(SELECT_Online_Gamemode->GetOption());
    Multiplayer& online = OnlineClient();
    // Cleared before the search begins, so a true left from an earlier rated search cannot carry
    // over into this one.
    online.ratedMatch = false;
    online.QuickMatch(roomType);
}

void StartMenu::Spectate() {
    Settings().SetGameMode(ONLINE);
    OnlineClient().Spectate();
}

void StartMenu::RateGame() {
    ShowMenuDialog(RATE);
}

void StartMenu::TwitterLink() {
    ShowMenuDialog(TWITTER);
}

void StartMenu::Community() {
    Href(LinkAddress(LINK_COMMUNITY));
}

// Without a device the request is dropped silently. The failed address is stored before the dialog
// opens, because ShowMenuDialog puts failedLink_ into the text.
void StartMenu::Href(const std::string& link) {
    if (!Eng().device || Eng().device->OpenUrl(link)) return;
    // No browser (or a refused address): the player is told, with the address to copy.
    platform::LogError("cannot open the link " + link);
    failedLink_ = link;
    ShowMenuDialog(LINK_FAILED);
}

void StartMenu::ChangeScene(int scene) {
    Eng().scenes.LoadScene(scene);
}

// A wrong swipe is ignored and does not reset the progress: with the sequence 1, 1, -1, -1, the
// swipes 1, -1, 1, -1, -1 still open the console. Once all four have matched, the first test
// returns early and keeps the index inside the array.
void StartMenu::CONSOLE_Code(int step) {
    if (consoleStep >= static_cast<int>(CONSOLE_SEQUENCE.size())) return;
    if (step != CONSOLE_SEQUENCE[consoleStep]) return;
    if (++consoleStep == static_cast<int>(CONSOLE_SEQUENCE.size()) && console != nullptr)
        console->EnableConsole();
}

void StartMenu::Test() {
    ShowMenuDialog(PRIVATE_ROOM);
}

// A save slot is a replay file, so it is resumed through the replay mode under a name such as
// "save_2" for slot 2. The availability test is made here because this path calls ChangeScene
// itself and does not pass through LoadGame.
void StartMenu::ContinueSlot(int slot) {
    if (!ModeAvailable(REPLAY)) {
        ShowNotBuilt(Language::NOT_BUILT);
        return;
    }
    GameSettings& settings = Settings();
    settings.SetGameMode(REPLAY);
    settings.SetFormationName("save_" + std::to_string(slot));
    settings.ResumeGame();
    ChangeScene(GAME_SCENE);
}

// The whole file is parsed only to learn whether it can be read, and the result is dropped. A
// missing slot gives a quiet false; an unreadable one also gives false, after a log entry and a
// dialog. The new place is stored before the dialog opens, since its text names it. If the read
// itself fails, the logged reason is empty.
bool StartMenu::SlotToContinue(int slot) {
    if (!SaveSlotExists(slot)) return false;
    const std::string name = "Save/save_" + std::to_string(slot) + ".rpl";
    const std::optional<std::string> text = Eng().data->Read(name);
    ReplayFile replay;
    std::string error;
    if (text && ParseReplayFile(*text, name, replay, error)) return true;
    platform::LogError("save slot not offered: " + error);
    // Where it cannot be moved (logged), it stays where it is, and the dialog says so.
    damagedSlot_ = Eng().data->SetAside(name).value_or(name);
    ShowMenuDialog(SAVE_SLOT_DAMAGED);
    return false;
}

// Refusing to continue deletes the save, so the same offer does not come back, and then opens the
// options panel that the question had held up.
void StartMenu::DeclineSlot(int slot, int panel) {
    Eng().data->Delete("Save/save_" + std::to_string(slot) + ".rpl");
    ShowMenu(panel);
}

// The continue and tutorial questions act on both answers, and the other cases only on a yes. Ids
// without a case, such as the dialogs that only inform, need nothing done when they close.
void StartMenu::OnDialogResponse(int id, bool response, const std::string&) {
    switch (id) {
        case QUIT:
            if (response) Eng().device->Quit();
            break;
        case DELETE_REPLAY:
            if (response) DeleteSelected(LISTBOX_Replay, "Replays", ".rpl");
            break;
        case DELETE_FORMATION:
            if (response) DeleteSelected(LISTBOX_Formations, "Formations", ".gsf");
            break;
        case DELETE_TESTCASE:
            if (response) DeleteSelected(LISTBOX_CustomPuzzles, "Puzzles", ".pzl");
            break;
        case CANCEL_GAME:
            // The existing instance is tested instead of calling Create, so cancelling cannot
            // bring a client into being.
            if (response && Multiplayer::instance != nullptr) Multiplayer::instance->CancelGame();
            break;
        case DISCORD:
            if (response) Href(LinkAddress(LINK_COMMUNITY));
            break;
        case CONTINUE2:
            // The pairs must match those in PlayGame: CONTINUE2 belongs to the computer game and
            // CONTINUE1 to the game between players. Swapping them would resume or delete the
            // other mode's save.
            response ? ContinueSlot(VERSUS_AI) : DeclineSlot(VERSUS_AI, MENU_COMPUTER);
            break;
        case CONTINUE1:
            response ? ContinueSlot(VERSUS_PLAYER) : DeclineSlot(VERSUS_PLAYER, MENU_PLAYERS);
            break;
        case CONTINUE3:
            response ? ContinueSlot(AI_BATTLE) : DeclineSlot(AI_BATTLE, MENU_BATTLE);
            break;
        case RATE:
            if (response) Href(LinkAddress(LINK_STORE));
            break;
        case TUTORIAL:
            TUTORIAL_StartGame(response);
            break;
        case PRIVATE_ROOM:
            if (response) platform::LogInfo("room key set to a new value (not logged)");
            break;
        case TWITTER:
            if (response) Href(LinkAddress(LINK_SOCIAL));
            break;
        default:
            break;
    }
}

}  // namespace stackmate
