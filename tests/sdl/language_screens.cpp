#include "language_screens.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

#include "ai/planned_move.h"
#include "game/game_manager.h"
#include "game/puzzle_file.h"
#include "rules/player_turns.h"
#include "scenarios/game_test_access.h"
#include "scene/user_interface.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "settings/refusal_text.h"
#include "settings/turn_notation.h"
#include "ui/customise.h"
#include "ui/customise_scene.h"
#include "ui/game_scene_builder.h"
#include "ui/menu_scene.h"
#include "ui/start_menu.h"
#include "widgets/check_button.h"
#include "widgets/console_display.h"
#include "widgets/dialog2.h"
#include "widgets/select_button.h"

namespace stackmate::platform::sdl::test {
namespace {

// Past the menu's last message dialog id.
constexpr int MENU_DIALOG_IDS = 64;
// Puzzles marked solved before the menu loads, so that the list shows its "complete" marks.
constexpr int SOLVED_PUZZLES = 32;

// Closes the message dialog without an answer (an answer would act on it).
void CloseMessageDialog() {
    Dialog2& dialog = *Dialog2::instance;
    dialog.dialogID = -1;
    dialog.Fade(false);
}

// Shows a message dialog, has it checked and closes it.
void CheckMessageDialog(const std::string& name, int message, int accept, int decline,
                        const CheckState& check) {
    Dialog2::instance->ShowDialog(0, Language::Message(message), Language::Message(accept),
                                  decline >= 0 ? Language::Message(decline) : "");
    check(name);
    CloseMessageDialog();
}

// ---- the game scene

// A long name that the HUD's name label still holds on one line: the sentences that name the
// winner are checked with it.
const std::string LONG_NAME = "Alexandra Konstantin";

void LoadGameScene(Engine& engine, GAME_TYPE mode) {
    Preferences::Init();
    engine.preferences->SetString(Preferences::KEY_NAME_PLAYER1, LONG_NAME);
    GameSettings& settings = GameSettings::Create();
    settings.Reset();
    settings.SetGameMode(mode);
    if (mode == PUZZLE) settings.SetFormationName("Puzzle_0");
    RegisterGameScene(engine.scenes);
    engine.scenes.LoadSceneNow(GAME_SCENE);
}

UserInterface& Hud(Scene& scene) {
    return *scene.root.Find("UserInterface")->Get<UserInterface>();
}

// The piece with the highest picture number: the longest sprite numbers in a text.
Piece* LastPiece() {
    Piece* last = nullptr;
    const GameManager& game = *GameManager::instance;
    for (const std::vector<Piece*>* container :
         {&game.Pieces(PieceContainer::BOARD), &game.Pieces(PieceContainer::UNPLACED)})
        for (Piece* piece : *container)
            if (last == nullptr || piece->PictureIndex() > last->PictureIndex()) last = piece;
    return last;
}

void WalkGameScene(Scene& scene, const CheckState& check) {
    UserInterface& hud = Hud(scene);
    check("start");
    const auto info = [&](const std::string& name, const std::string& text) {
        hud.ShowMessage(text);
        check("info line, " + name);
    };
    for (int id :
         {Language::RIGHT_MOVE, Language::WRONG_MOVE, Language::TIP1, Language::KEPT_MOVE_REFUSED})
        info("message " + std::to_string(id), Language::Message(id));
    info("drop tip", TipText(*LastPiece(), PlannedMove::RESERVE, {8, 8}, 0, {8, 8}, 2));
    info("move tip", TipText(*LastPiece(), PlannedMove::PLAIN, {8, 8}, 2, {7, 8}, 2));
    // Every refusal of a turn, naming the pieces with the longest pictures' numbers (two of
    // them where a reason names several).
    for (int r = 1; r <= static_cast<int>(RefusalReason::PLACEMENT); ++r)
        for (int c = 0; c <= static_cast<int>(RefusalCase::CHECK_BLOCKING_RANKS); ++c) {
            Refusal refusal(static_cast<RefusalReason>(r), static_cast<RefusalCase>(c));
            refusal.at = {8, 8};
            refusal.details = {{PROMOTED_PAWN, 1, {8, 8, 2}}, {PROMOTED_PAWN, 1, {7, 8, 2}}};
            info("refusal " + std::string(RefusalName(refusal.reason)) + " " + std::to_string(c),
                 RefusalText(refusal, *LastPiece(), Vec3i{8, 8, 2}));
        }
    info("premove", Format(Language::Message(Language::PREMOVE),
                           {TurnNotation(MOVE, 27, {8, 8, 2}, {7, 8, 2}, 0)}));
    hud.ShowWatchers(99);
    check("watchers");
    hud.ShowWatchers(0);

    Piece* piece = LastPiece();
    PlayerTurns turn(CAPTURE, piece, {8, 8, 2}, {7, 8, 2}, piece, nullptr);
    hud.EnableCheckMessage(true);
    hud.LogLastMove(Move2String(turn));
    check("last move, check and capture");

    GameManager::instance->ShowMenu(true);
    check("pause menu");
    // The name dialog with each title and line it is given (the line is also the field's hint).
    const std::pair<int, int> nameDialogs[] = {
        {Language::SAVE_REPLAY, Language::NAME_REPLAY},
        {Language::SAVE_FORMATION, Language::NAME_FORMATION1},
        {Language::SAVE_FORMATION, Language::NAME_FORMATION2},
        {Language::SAVE_FORMATION, Language::ERROR_NO_NAME},
        {Language::SAVE_FORMATION, Language::ERROR_NAME_EXISTS},
    };
    for (auto [title, line] : nameDialogs) {
        hud.ShowDialog(UserInterface::DIALOG_SAVE_REPLAY, hud.MENU_GameEnded,
                       Language::Message(title), Language::Message(line), "", "");
        check("name dialog " + std::to_string(title) + ", " + std::to_string(line));
        hud.OnResponse(false);
    }
    for (int message : {Language::NOT_BUILT, Language::ERROR_STATE_SPAWN})
        CheckMessageDialog("message dialog " + std::to_string(message), message, Language::OK, -1,
                           check);
    CheckMessageDialog("disconnected", Language::DISCONNECTED, Language::RECONNECT,
                       Language::CANCEL, check);

    // Every end with each side to move: the winner is the other (a name, or you or the computer).
    for (int side : {0, 1})
        for (GAME_ENDED end : {MATE, REPETITION, OUT_OF_TIME, LEAVE, CONCEDE}) {
            GameManagerTestAccess::SetPlayer(*GameManager::instance, side);
            GameManager::instance->MENU_OnGameEnded(end);
            check("game end " + std::to_string(end) + ", side " + std::to_string(side));
        }
    hud.ShowMenu(Language::Message(Language::CONCEDE1), Language::Message(Language::CONCEDE2),
                 true);
    check("conceded for a rematch");
}

// The tips of the tutorial and of every puzzle file, each in the tip box (with its picture set
// and both buttons).
void WalkTips(Scene& scene, const CheckState& check) {
    std::set<std::pair<int, int>> tips;
    std::vector<std::string> files = {"Tutorial/Tutorial"};
    for (int n = 0; Engine::Get().text->Load("Puzzles/Puzzle_" + std::to_string(n)); ++n)
        files.push_back("Puzzles/Puzzle_" + std::to_string(n));
    for (const std::string& name : files) {
        PuzzleFile file;
        std::string error;
        const std::optional<std::string> text = Engine::Get().text->Load(name);
        ASSERT_TRUE(text && ParsePuzzleFile(*text, name, file, error)) << name << ": " << error;
        for (const PuzzleTip& tip : file.tips)
            tips.emplace(tip.picture, tip.text);
    }
    ASSERT_FALSE(tips.empty());
    UserInterface& hud = Hud(scene);
    for (auto [picture, text] : tips) {
        hud.TUTORIAL_ShowMessage(picture, text, true, true);
        check("tip " + std::to_string(text) + " with pictures " + std::to_string(picture));
    }
    hud.TUTORIAL_ShowMessage(-1, -1, false, false);
}

// ---- the main menu

// The menu started in `stored`, the language of the preferences.
void StartMenuIn(Engine& engine, int stored) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_LANGUAGE, stored);
    engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
    engine.preferences->SetInt(Preferences::KEY_TUTORIAL_SWIPE, 0);
    for (int puzzle = 0; puzzle < SOLVED_PUZZLES; ++puzzle)
        Preferences::MarkPuzzleSolved(puzzle);
    StartProgram(engine, {});
}

void LoadMenuScene(Engine& engine) {
    StartMenuIn(engine, Language::instance->GetLanguage());
}

// Started in English, then the language chosen from the menu's list, as a player does.
void LoadMenuSceneAndChoose(Engine& engine) {
    const int chosen = Language::instance->GetLanguage();
    StartMenuIn(engine, 0);
    StartMenu::instance->LANGUAGE_Select(chosen);
}

void ShowPanel(StartMenu& menu, int panel) {
    for (Node* p : menu.menus)
        if (p != nullptr) p->active = false;
    menu.ShowMenu(panel);
}

// Every value of every selector and toggle shown on `panel`, and each selector disabled.
void WalkControls(Node& panel, const std::string& where, const CheckState& check) {
    std::vector<std::pair<std::string, SelectButton*>> selectors;
    std::vector<std::pair<std::string, CheckButton*>> toggles;
    panel.Visit([&](Node& node) {
        if (!node.ActiveInHierarchy()) return;
        if (auto* s = node.Get<SelectButton>()) selectors.emplace_back(node.Name(), s);
        if (auto* t = node.Get<CheckButton>()) toggles.emplace_back(node.Name(), t);
    });
    for (auto [name, selector] : selectors) {
        const int chosen = selector->GetOption();
        const bool disabled = selector->disabled;
        selector->Disable(false);
        selector->SetButton(chosen);  // counts the options on first use
        for (int option = 0; option < selector->maxOptions; ++option) {
            selector->SetButton(option);
            check(where + ", " + name + " = " + std::to_string(option));
        }
        selector->Disable(true);
        check(where + ", " + name + " disabled");
        selector->Disable(disabled);
        selector->SetButton(chosen);
    }
    for (auto [name, toggle] : toggles) {
        const bool on = toggle->GetOption();
        toggle->SetButton(!on);
        check(where + ", " + name + (on ? " off" : " on"));
        toggle->SetButton(on);
    }
}

void WalkMenu(Scene&, const CheckState& check) {
    StartMenu& menu = *StartMenu::instance;
    // The swipe hint covers the rules on their first visit; the longest form is checked.
    ShowPanel(menu, StartMenu::MENU_RULES);
    menu.EnableSkipSwipe();
    check("rules with the swipe hint");
    menu.FinishSwipeTutor();

    for (int panel = 0; panel < StartMenu::MENU_COUNT; ++panel) {
        if (menu.menus[panel] == nullptr) continue;
        ShowPanel(menu, panel);
        const std::string where = "panel " + menu.menus[panel]->Name();
        const int pages = panel == StartMenu::MENU_RULES ? StartMenu::RULES_MAX_PAGES : 1;
        for (int page = 0; page < pages; ++page) {
            if (page > 0) menu.RULES_NextPage(1);
            const std::string at = pages > 1 ? where + " page " + std::to_string(page) : where;
            check(at);
            WalkControls(*menu.menus[panel], at, check);
        }
    }

    ShowPanel(menu, StartMenu::MENU_MAIN);
    if (menu.console != nullptr) {
        menu.console->EnableConsole();
        menu.console->ShowConsole();
        check("developer console");
        menu.console->ShowConsole();
    }
    // Every dialog the menu has (the ids without one open nothing).
    for (int id = 0; id < MENU_DIALOG_IDS; ++id) {
        menu.ShowMenuDialog(id);
        if (!Dialog2::instance->IsOpen()) continue;
        check("dialog " + std::to_string(id));
        CloseMessageDialog();
    }
    menu.ShowNotBuilt(Language::ONLINE_NOT_BUILT);
    check("dialog online not built");
    CloseMessageDialog();
}

}  // namespace

Screen GameScreen(GAME_TYPE mode) {
    return {"game of mode " + std::to_string(mode),
            [mode](Engine& engine) { LoadGameScene(engine, mode); },
            [mode](Scene& scene, const CheckState& check) {
                WalkGameScene(scene, check);
                if (mode == TUTORIAL) WalkTips(scene, check);
            }};
}

Screen MenuScreen() {
    return {"menu", LoadMenuScene, WalkMenu};
}

Screen MenuScreenAfterChoosing() {
    return {"menu, the language chosen in it", LoadMenuSceneAndChoose, WalkMenu};
}

Screen CustomiseScreen() {
    return {"customise",
            [](Engine& engine) {
                Preferences::Init();
                RegisterCustomiseScene(engine.scenes);
                engine.scenes.LoadSceneNow(CUSTOMISE_SCENE);
            },
            [](Scene& scene, const CheckState& check) {
                Customise& screen = *scene.root.FindAttached<Customise>();
                for (int category = 0; category < Customise::CATEGORY_COUNT; ++category) {
                    screen.SELECT_Object->SetButton(category);
                    check("category " + std::to_string(category));
                }
            }};
}

}  // namespace stackmate::platform::sdl::test
