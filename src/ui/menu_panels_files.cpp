// The main menu's file lists (formations, replays, puzzles, custom puzzles) and the rules pages.
#include <vector>

#include "settings/language.h"
#include "ui/menu_controls.h"
#include "ui/menu_panels.h"
#include "ui/piece_moves_view.h"
#include "ui/start_menu.h"
#include "widgets/list_box.h"
#include "widgets/select_button.h"
#include "widgets/style.h"
#include "widgets/swiper.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr float CX = style::CANVAS_WIDTH / 2;
constexpr int FILE_SLOTS = 8;
constexpr float LIST_TOP = 800;
// PieceMovesView draws the board with this cell size, and pieceSprite's position is worked out
// from it as well, so a new value moves both together. The board's centre and the text above it
// are fixed numbers and do not follow.
constexpr float PIECE_CELL = 40;
}  // namespace

// The handlers built here keep m by reference and run long after this function returns, so the
// StartMenu must live at least as long as the canvas's buttons. The lists get a number of slots
// and a message but no rows: nothing here reads a folder.
void BuildFilePanels(Node* canvas, StartMenu& m) {
    Node* formations = menu::Panel(canvas, "MENU_Formations", 7, [&m] { m.HideMenu(); });
    m.LISTBOX_Formations = &menu::List(formations, "LISTBOX_Formations", LIST_TOP, FILE_SLOTS, true,
                                       Language::NO_FILES);
    // Besides being the index ShowMenu is called with, this entry is how BuildMenuScene finds the
    // panel to give it PANEL_ORDER. A panel left out of the array would miss that layer.
    m.menus[StartMenu::MENU_FORMATIONS] = formations;

    Node* replays = menu::Panel(canvas, "MENU_Replays", 6, [&m] { m.HideMenu(); });
    m.LISTBOX_Replay =
        &menu::List(replays, "LISTBOX_Replay", LIST_TOP, FILE_SLOTS, true, Language::NO_FILES);
    m.menus[StartMenu::MENU_REPLAYS] = replays;

    Node* puzzles = menu::Panel(canvas, "MENU_Puzzles", 4, [&m] { m.HideMenu(); });
    // This list differs from the other three in two arguments, the false flag and the NOT_BUILT
    // message. Keep both if the four calls are ever folded into one helper.
    m.LISTBOX_Puzzles =
        &menu::List(puzzles, "LISTBOX_Puzzles", LIST_TOP, FILE_SLOTS, false, Language::NOT_BUILT);
    menu::Button(puzzles, "BUTTON_PuzzleTrainer", Language::TRAINER, CX, 185,
                 {style::CONTENT_WIDTH, 60}, style::PRIMARY,
                 [&m] { m.ShowMenu(StartMenu::MENU_TRAINER); });
    menu::Button(puzzles, "BUTTON_CustomPuzzles", 213, CX, 110, {style::CONTENT_WIDTH, 60},
                 style::SECONDARY, [&m] { m.ShowMenu(StartMenu::MENU_CUSTOM_PUZZLES); });
    m.menus[StartMenu::MENU_PUZZLES] = puzzles;

    Node* trainer = menu::Panel(canvas, "MENU_Trainer", Language::TRAINER, [&m] { m.HideMenu(); });
    // The rating and the streak start as empty labels. Their nodes are kept in m so that the text
    // can be set later without searching the panel.
    m.TEXT_TrainerRating =
        style::Label(trainer, "TEXT_TrainerRating", "", {CX, menu::FIRST_ROW_Y, 0},
                     {style::CONTENT_WIDTH, 50}, style::HEADING, style::TEXT);
    m.TEXT_TrainerStreak =
        style::Label(trainer, "TEXT_TrainerStreak", "", {CX, menu::FIRST_ROW_Y - 60, 0},
                     {style::CONTENT_WIDTH, 40}, style::BODY, style::TEXT);
    // The theme messages must stay consecutive, because the loop takes every id from
    // TRAINER_THEME_ALL to TRAINER_THEME_LAST, both included. An option's position is its id minus
    // TRAINER_THEME_ALL, so "all" is position 0 and the next theme is position 1.
    std::vector<int> themes;
    for (int msg = Language::TRAINER_THEME_ALL; msg <= Language::TRAINER_THEME_LAST; ++msg)
        themes.push_back(msg);
    m.SELECT_TrainerTheme = &menu::SelectRow(
        trainer, "SELECT_TrainerTheme", Language::TRAINER_THEME, menu::FIRST_ROW_Y - 160, themes);
    // Both buttons go through TRAINER_StartGame, and the argument alone tells the daily puzzle
    // (true) from an ordinary run (false).
    menu::Button(trainer, "BUTTON_TrainerStart", Language::TRAINER_START, CX, 420,
                 {style::CONTENT_WIDTH, 70}, style::PRIMARY, [&m] { m.TRAINER_StartGame(false); });
    menu::Button(trainer, "BUTTON_TrainerDaily", Language::TRAINER_DAILY, CX, 320,
                 {style::CONTENT_WIDTH, 60}, style::SECONDARY, [&m] { m.TRAINER_StartGame(true); });
    m.menus[StartMenu::MENU_TRAINER] = trainer;

    Node* custom = menu::Panel(canvas, "MENU_CustomPuzzles", 213, [&m] { m.HideMenu(); });
    m.LISTBOX_CustomPuzzles = &menu::List(custom, "LISTBOX_CustomPuzzles", LIST_TOP, FILE_SLOTS,
                                          true, Language::NO_FILES);
    menu::Button(custom, "BUTTON_BuildPuzzle", 221, CX, 110, {style::CONTENT_WIDTH, 60},
                 style::PRIMARY, [&m] { m.BUILDMODE_StartGame(); });
    m.menus[StartMenu::MENU_CUSTOM_PUZZLES] = custom;
}

// One set of nodes serves all the rules pages: the plain text, the piece view with its own text,
// board and tier choice, and the page counter. They are created blank, and the pointers kept in m
// let the menu fill them when the page changes.
void BuildRulesPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Rules", 8, [&m] { m.HideMenu(); });
    // Swipes anywhere on the page turn it; the controls above it take their own touches.
    Node* swipe = panel->AddChild("SWIPER_Rules");
    swipe->localPosition = {CX, 500, 0};
    m.SWIPER_Rules = &Swiper::Make(swipe, {style::CANVAS_WIDTH, 760});

    m.TEXT_Rules = style::Label(panel, "TEXT_Rules", "", {CX, 500, 0}, {style::CONTENT_WIDTH, 700},
                                style::BODY, style::TEXT, platform::TextAlign::Left);
    Node* view = panel->AddChild("PANEL_PieceView");
    m.PANEL_PieceView = view;
    m.TEXT_PieceRules =
        style::Label(view, "TEXT_PieceRules", "", {CX, 730, 0}, {style::CONTENT_WIDTH, 280},
                     style::SMALL + 2, style::TEXT, platform::TextAlign::Left);
    Node* board = view->AddChild("tableSprite");
    board->localPosition = {CX, 395, 0};
    // The material is in place before PieceMovesView is attached and built on this node, so keep
    // these steps in order.
    board->material.emplace();
    m.tableSprite = board;
    m.pieceMoves = &board->Attach<PieceMovesView>();
    m.pieceMoves->Build(board, PIECE_CELL);
    // Half of nine cells is 4.5 * 40 = 180, so the label sits at 395 + 180 + 24 = 599, just over
    // the board's top edge. The 395 repeats the board's own y and has to change with it.
    m.pieceSprite =
        style::Label(view, "pieceSprite", "", {CX - 205, 395 + 4.5f * PIECE_CELL + 24, 0}, {40, 40},
                     style::HEADING);
    m.pieceSprite->active = false;  // the board shows the piece itself
    // No caption: the options name the tiers.
    m.SELECT_PieceTier =
        &menu::SelectRow(view, "SELECT_PieceTier", -1, 170,
                         {Language::TIER_1, Language::TIER_1 + 1, Language::TIER_1 + 2});

    // The argument is a step and not a page number: -1 goes back and 1 goes forward. Present uses
    // the same method to jump several pages at once.
    m.BUTTON_Pages_Left = style::Button(panel, "BUTTON_Pages_Left", "<", {CX - 150, 80, 0},
                                        {70, 56}, style::SECONDARY, [&m] { m.RULES_NextPage(-1); })
                              .node;
    m.BUTTON_Pages_Right = style::Button(panel, "BUTTON_Pages_Right", ">", {CX + 150, 80, 0},
                                         {70, 56}, style::SECONDARY, [&m] { m.RULES_NextPage(1); })
                               .node;
    m.TEXT_PageCounter =
        style::Label(panel, "TEXT_PageCounter", "", {CX, 80, 0}, {160, 50}, style::BODY);

    // The one-time hint over the page.
    Node* hint = style::Box(panel, "TUTORIAL_Swipe", {CX, 480, 0},
                            {style::CANVAS_WIDTH * 8, style::CANVAS_HEIGHT * 4}, {0, 0, 0, 0.75f});
    // The shade is eight canvases wide and four high so that it still covers a window whose shape
    // differs from the canvas.
    m.TUTORIAL_Swipe = hint;
    // The hint stands on a card of its own: the page's text is dimmed around it, never drawn
    // through it.
    style::Box(hint, "card", {0, 20, 0}, {style::CONTENT_WIDTH, 260}, style::PANEL);
    m.TEXT_TUTORIAL_Swipe =
        menu::Text(hint, Language::SWIPE_HINT, "hint", {0, 40, 0}, {style::CONTENT_WIDTH, 200},
                   style::HEADING, style::TEXT, platform::TextAlign::Center);
    // The hint's button is the hint itself, usable once EnableSkipSwipe has run.
    const platform::Color shade{0, 0, 0, 0.75f};
    // The click area has the same size as the shade. Three of its four colours equal the shade's
    // own 0.75, so making the hint clickable does not change its look; the remaining one darkens
    // it to 0.8.
    Clickable& dismiss = Clickable::Make(hint, {style::CANVAS_WIDTH * 8, style::CANVAS_HEIGHT * 4},
                                         {shade, shade, {0, 0, 0, 0.8f}, shade});
    // Present calls FinishSwipeTutor too, before it shows the rules panel, so the method has to
    // work without a click and while the panel is still hidden.
    dismiss.OnClick.Subscribe([&m] { m.FinishSwipeTutor(); });
    m.BUTTON_TUTORIAL_Swipe = &dismiss;
    m.menus[StartMenu::MENU_RULES] = panel;
}

}  // namespace stackmate
