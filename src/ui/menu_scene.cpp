/*
 * Builds the main menu's scene and decides what the program shows first. ParsePanel turns a panel
 * name into StartOptions, and StartProgram sets up the shared objects, registers the scenes and
 * loads one of them. For the menu scene the registered callback runs BuildMenuScene, which creates
 * the StartMenu, lets the panel builders fill its fields, and starts it last. Present then opens
 * the requested panel or dialog on the finished menu. The menu is reached through
 * StartMenu::instance, so one menu can be alive at a time.
 */
#include "ui/menu_scene.h"

#include <array>
#include <utility>

#include "platform/fps_manager.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "settings/sound_manager.h"
#include "ui/customise_scene.h"
#include "ui/game_scene_builder.h"
#include "ui/menu_panels.h"
#include "ui/piece_pictures.h"
#include "ui/start_menu.h"
#include "widgets/dialog2.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;

namespace {

constexpr int CONSOLE_ORDER = 850;
constexpr int RULES_PIECE_PAGE = 2;  // the king's page
// The appearance screen is a scene of its own, opened from the settings panel.
constexpr std::string_view CUSTOMISE_PANEL = "customise";

// The page is a number of steps for RULES_NextPage and is read by Present just for the rules
// panel; the other entries leave it at 0.
struct PanelName {
    std::string_view name;
    int panel;
    int rulesPage;
};
// The size is written out, so it must match the entries: one too many does not compile, and one
// too few leaves a nameless entry that PanelNames would list.
constexpr std::array<PanelName, 19> PANELS{{
    {"main", StartMenu::MENU_MAIN, 0},
    {"online", StartMenu::MENU_ONLINE, 0},
    {"account", StartMenu::MENU_ACCOUNT, 0},
    {"my-games", StartMenu::MENU_MY_GAMES, 0},
    {"leaderboard", StartMenu::MENU_LEADERBOARD, 0},
    {"computer", StartMenu::MENU_COMPUTER, 0},
    {"players", StartMenu::MENU_PLAYERS, 0},
    {"battle", StartMenu::MENU_BATTLE, 0},
    {"settings", StartMenu::MENU_SETTINGS, 0},
    {"audio", StartMenu::MENU_AUDIO, 0},
    {"language", StartMenu::MENU_LANGUAGE, 0},
    {"rules", StartMenu::MENU_RULES, 0},
    {"rules-piece", StartMenu::MENU_RULES, RULES_PIECE_PAGE},
    {"formations", StartMenu::MENU_FORMATIONS, 0},
    {"replays", StartMenu::MENU_REPLAYS, 0},
    {"puzzles", StartMenu::MENU_PUZZLES, 0},
    {"custom-puzzles", StartMenu::MENU_CUSTOM_PUZZLES, 0},
    {"trainer", StartMenu::MENU_TRAINER, 0},
    {"agreement", StartMenu::MENU_AGREEMENT, 0},
}};

// Shows `options`' panel (over whatever the menu opened on) and dialog.
void Present(StartMenu& menu, const StartOptions& options) {
    if (options.panel >= 0) {
        // Starting the menu may already have opened a panel, so all are switched off first;
        // otherwise the requested one would share the screen with it. The array can hold nulls.
        for (Node* panel : menu.menus)
            if (panel != nullptr) panel->active = false;
        // Ends the swipe hint before the panel appears, so that it does not cover the page.
        if (options.panel == StartMenu::MENU_RULES) menu.FinishSwipeTutor();
        menu.ShowMenu(options.panel);
        // The step counts from the page ShowMenu leaves open, so the piece page is right only if
        // that is the first page.
        if (options.panel == StartMenu::MENU_RULES) menu.RULES_NextPage(options.rulesPage);
    }
    if (options.dialog >= 0) menu.ShowMenuDialog(options.dialog);
}

}  // namespace

// Names must match exactly. An unknown name returns false and leaves the options untouched.
bool ParsePanel(std::string_view name, StartOptions& options) {
    if (name == CUSTOMISE_PANEL) {
        options.customise = true;
        return true;
    }
    for (const PanelName& p : PANELS)
        if (p.name == name) {
            options.panel = p.panel;
            options.rulesPage = p.rulesPage;
            return true;
        }
    return false;
}

std::string PanelNames() {
    std::string out;
    for (const PanelName& p : PANELS) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out + ", " + std::string(CUSTOMISE_PANEL);
}

// The order matters: the builders store their controls in the menu, and Start comes last so that
// it finds them all. The caller in RegisterScenes ignores a null result.
StartMenu* BuildMenuScene(platform::Scene& scene) {
    if (StartMenu::instance != nullptr) return nullptr;
    EnsureGamePictures();
    Node* canvas = scene.root.AddChild("Canvas");
    canvas->space = platform::Space::Screen;
    StartMenu& menu = canvas->AddChild("StartMenu")->Attach<StartMenu>();

    BuildMainPanel(canvas, menu);
    BuildComputerPanel(canvas, menu);
    BuildPlayersPanel(canvas, menu);
    BuildBattlePanel(canvas, menu);
    BuildOnlinePanel(canvas, menu);
    BuildAccountPanels(canvas, menu);
    BuildSettingsPanel(canvas, menu);
    BuildAudioPanel(canvas, menu);
    BuildLanguagePanel(canvas, menu);
    BuildAgreementPanel(canvas, menu);
    BuildFilePanels(canvas, menu);
    BuildRulesPanel(canvas, menu);
    for (Node* panel : menu.menus)
        if (panel != nullptr) style::Layer(panel, style::PANEL_ORDER);
    // The console is not in menu.menus, so the loop above passes it by and it gets its own layer
    // here.
    BuildConsole(canvas, menu);
    for (const char* name : {"BUTTON_Console", "CONSOLE_Panel"})
        style::Layer(canvas->Find(name), CONSOLE_ORDER);
    Dialog2::Build(canvas);
    menu.Start();
    return &menu;
}

void RegisterScenes(platform::SceneLoader& loader) {
    loader.Register(MENU_SCENE, [](platform::Scene& scene) { BuildMenuScene(scene); });
    RegisterGameScene(loader);
    RegisterCustomiseScene(loader);
}

// Preferences come first because the language and sound settings are read from them. The options
// are then tried in a fixed order: study file, game mode, appearance screen, menu. With both a
// study file and a game mode given, the study file wins.
void StartProgram(platform::Engine& engine, const StartOptions& options) {
    Preferences::Init();
    // What killed writes left in the data folders goes, as the config folder's went with the
    // preferences' first write.
    if (engine.data) engine.data->RemoveStaleTemporaryFiles();
    Language::Create().LoadLanguage(engine.preferences->GetInt(Preferences::KEY_LANGUAGE));
    SoundManager& sound = SoundManager::Create();
    sound.EnableSFX(engine.preferences->GetInt(Preferences::KEY_ENABLE_SFX) > 0);
    sound.SetSFXVolume(engine.preferences->GetFloat(Preferences::KEY_VOLUME_SFX));
    GameSettings& settings = GameSettings::Create();
    FPSManager::Create();
    RegisterScenes(engine.scenes);
    if (!options.studyFile.empty()) {
        settings.SetGameMode(options.review ? REPLAY : PUZZLE);
        settings.sourcePath = options.studyFile;
        settings.review = options.review;
        settings.analysis = !options.review;
        engine.scenes.LoadSceneNow(GAME_SCENE);
        return;
    }
    // Zero counts as a mode; a negative value means none was asked for.
    if (options.gameMode >= 0) {
        settings.SetGameMode(options.gameMode);
        if (options.difficulty >= 0)
            settings.difficulty = settings.difficulty_2 = options.difficulty;
        // As the menu's start does: a random side is drawn, the board size follows the rules.
        settings.ValidateSettings();
        engine.scenes.LoadSceneNow(GAME_SCENE);
        // Comes after LoadSceneNow, so that the game scene has been loaded when the battle is told
        // to run.
        if (options.autoPlay) StartBattleAutoPlay();
        return;
    }
    if (options.customise) {
        engine.scenes.LoadSceneNow(CUSTOMISE_SCENE);
        return;
    }
    engine.scenes.LoadSceneNow(MENU_SCENE);
    if (StartMenu::instance != nullptr) Present(*StartMenu::instance, options);
}

}  // namespace stackmate
