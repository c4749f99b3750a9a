/*
 * Builds the node trees of the replay, puzzle and tutorial panels and the build mode button under
 * the HUD's canvas. The replay and puzzle builders attach their component to the panel first, then
 * store in it the nodes it changes later, while the tip box stores its nodes in the user interface
 * object. Control flows back through the buttons, whose lambdas call the game, the component or
 * the user interface. Those lambdas hold references, so these objects must live as long as the
 * buttons can be pressed.
 */
#include "ui/mode_panels.h"

#include <string>

#include "game/game_manager.h"
#include "game/puzzle.h"
#include "game/replay.h"
#include "platform/engine.h"
#include "scene/user_interface.h"
#include "settings/language.h"
#include "ui/hud_widgets.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;
using platform::Vec2;

namespace {

constexpr Vec2 kSmall{60, 40};
constexpr Vec2 kWide{300, 44};

// The messages on the puzzle menu's and the tip box's buttons.
constexpr int RESUME_MESSAGE = 154;
constexpr int RESTART_MESSAGE = 155;
constexpr int MAIN_MENU_MESSAGE = 156;
constexpr int NEXT_MESSAGE = 209;
constexpr int PREVIOUS_MESSAGE = 210;

}  // namespace

Replay& BuildReplayPanel(Node* canvas, GameManager& game) {
    // In the HUD's row, in place of undo, tips and hint ("<" steps back).
    Node* panel = canvas->AddChild("REPLAY_Panel");
    panel->localPosition = {kCanvasWidth / 2 - 10, kCanvasHeight - 28, 0};
    Replay& replay = panel->Attach<Replay>();
    replay.game = &game;
    replay.panel = panel;
    // The counter spans 150 to 260 beside the buttons: they are 60 wide with centres 70 apart,
    // from -105 to 105, so the last one ends at 135.
    replay.TEXT_Moves = AddLabel(panel, "TEXT_Moves", {205, 0, 0}, {110, 28}, 20, kTextColor);
    AddButton(panel, "BUTTON_Back", "<", {-105, 0, 0}, kSmall, kHudOrder,
              [&game] { game.UndoButton(); });
    // This button is created without text because its face is a picture. The pointer is kept in
    // the component so that the face can be changed later.
    replay.BUTTON_PlayPause = AddButton(panel, "BUTTON_PlayPause", "", {-35, 0, 0}, kSmall,
                                        kHudOrder, [&replay] { replay.SetAutoPlay(); });
    replay.BUTTON_PlayPause->image->picture = replay.SPRITE_Play;
    replay.BUTTON_PlayPause->image->tint = {1, 1, 1, 1};
    AddButton(panel, "BUTTON_Step", ">", {35, 0, 0}, kSmall, kHudOrder,
              [&replay] { replay.MovePiece(false); });
    replay.BUTTON_Speed = AddButton(panel, "BUTTON_Speed", Replay::SPRITE_Speed[0], {105, 0, 0},
                                    kSmall, kHudOrder, [&replay] { replay.IncreaseSpeed(); });
    // The counter label was created without text, so it is filled once here, after the component
    // has its game and its nodes.
    replay.UpdateMovesText();
    return replay;
}

Puzzle& BuildPuzzlePanel(Node* canvas, GameManager& game) {
    Node* panel = canvas->AddChild("PUZZLE_Panel");
    panel->localPosition = {kCanvasWidth / 2, kCanvasHeight - 128, 0};
    Puzzle& puzzle = panel->Attach<Puzzle>();
    puzzle.game = &game;
    puzzle.TEXT_PuzzleName =
        AddLabel(panel, "TEXT_PuzzleName", {0, 0, 0}, {500, 30}, 22, kTextColor);
    puzzle.TEXT_BadMove =
        AddLabel(panel, "TEXT_BadMove", {-120, -30, 0}, {240, 26}, 18, kTextColor);
    puzzle.MAT_Mistakes = AddLabel(panel, "MAT_Mistakes", {120, -30, 0}, {240, 26}, 18, kTextColor);
    puzzle.MAT_Mistakes->material.emplace().floats["_ActiveElm"] = 0;

    // The blocker is a sibling of the menu, not its parent, so each has its own active flag and
    // sorting order. Both start hidden.
    Node* blocker = canvas->AddChild("PUZZLE_coll");
    blocker->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    blocker->sortingOrder = kOverlayOrder;
    blocker->image.emplace();
    blocker->image->tint = style::DIM;  // as dark as the dialogs' dimming
    // Far larger than the canvas, so that the dimming still reaches the edges when the window's
    // shape differs from the canvas's.
    blocker->image->size = {kCanvasWidth * 8, kCanvasHeight * 4};
    blocker->pointer.emplace();
    // The touch area must match the dimmed image, or presses would reach the board where it looks
    // covered.
    blocker->pointer->size = blocker->image->size;
    blocker->active = false;
    puzzle.coll = blocker;

    Node* menu = canvas->AddChild("MENU_PuzzleEnded");
    menu->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    menu->sortingOrder = kMenuOrder;
    menu->image.emplace();
    menu->image->tint = kOpaquePanelColor;
    menu->image->size = {440, 420};
    menu->active = false;
    puzzle.MENU_PuzzleEnded = menu;
    puzzle.MENU_Title = AddLabel(menu, "title", {0, 170, 0}, {420, 44}, 30, kTextColor);
    puzzle.MENU_Info = AddLabel(menu, "info", {0, 120, 0}, {420, 50}, 20, kTextColor);
    // The texts and buttons are drawn one order above the menu's own image, which would otherwise
    // compete with them at the same order.
    for (Node* n : {puzzle.MENU_Title, puzzle.MENU_Info})
        n->sortingOrder = kMenuOrder + 1;
    const int order = kMenuOrder + 1;
    // The five buttons are 44 high and 52 apart, which leaves gaps of 8. The last one ends at
    // -170, inside the menu's lower edge at -210.
    AddButton(menu, "BUTTON_Resume", RESUME_MESSAGE, {0, 60, 0}, kWide, order,
              [&game] { game.ShowMenu(false); });
    AddButton(menu, "BUTTON_NextPuzzle", NEXT_MESSAGE, {0, 8, 0}, kWide, order,
              [&game] { game.NextPuzzle(1); });
    AddButton(menu, "BUTTON_PreviousPuzzle", PREVIOUS_MESSAGE, {0, -44, 0}, kWide, order,
              [&game] { game.NextPuzzle(-1); });
    // Restarting does not rely on the game to close the menu: the puzzle is told to hide it, after
    // the restart has run.
    AddButton(menu, "BUTTON_Restart", RESTART_MESSAGE, {0, -96, 0}, kWide, order, [&game, &puzzle] {
        game.Restart(false);
        puzzle.ShowMenu(false);
    });
    AddButton(menu, "BUTTON_MainMenu", MAIN_MENU_MESSAGE, {0, -148, 0}, kWide, order,
              [&game] { game.MainMenu(false); });
    return puzzle;
}

void BuildTipBox(Node* canvas, UserInterface& ui, GameManager& game) {
    Node* box = canvas->AddChild("TUTORIAL_Box");
    box->localPosition = {kCanvasWidth / 2, 330, 0};
    // The box lies 20 orders above the HUD's controls, and its text and buttons one above that, so
    // the tip covers whatever HUD parts it overlaps.
    box->sortingOrder = kHudOrder + 20;
    box->image.emplace();
    box->image->tint = kPanelColor;
    box->image->size = {500, 170};
    box->active = false;
    ui.TUTORIAL_Box = box;
    ui.TUTORIAL_Text = AddLabel(box, "text", {0, 30, 0}, {470, 100}, 19, kTextColor);
    ui.TUTORIAL_Text->sortingOrder = kHudOrder + 21;
    const int order = kHudOrder + 21;
    // Previous and Skip are kept in the user interface object so it can change them from tip to
    // tip; Next needs no such handle. The three spans, -235 to -105, -100 to 100 and 105 to 235,
    // fit the box's width of 500.
    ui.TUTORIAL_Previous = AddButton(box, "BUTTON_Previous", PREVIOUS_MESSAGE, {-170, -55, 0},
                                     {130, 40}, order, [&ui] { ui.TUTORIAL_Step(-1); });
    AddButton(box, "BUTTON_Next", NEXT_MESSAGE, {170, -55, 0}, {130, 40}, order,
              [&ui] { ui.TUTORIAL_Step(1); });
    ui.TUTORIAL_Skip = AddButton(box, "BUTTON_Skip", UserInterface::SkipText(false), {0, -55, 0},
                                 {200, 40}, order, [&ui] { ui.TUTORIAL_ToggleSkip(); });
    ui.TUTORIAL_Skip->Find("text")->label->fontSize = 15;
    // The user interface reports each step through this callback, which passes it on to the game.
    // Assigning it replaces a callback set earlier.
    ui.onTutorialStep = [&game](int value, int step, bool skip) {
        game.TUTORIAL_NextTip(value, step, skip);
    };
}

Node* BuildSaveButtons(Node* canvas, UserInterface& ui) {
    // Build mode's save button; the name dialog asks for the puzzle's name.
    Node* tools = canvas->AddChild("BUILDMODE");
    tools->localPosition = {kCanvasWidth - 80, kCanvasHeight - 28, 0};
    AddButton(tools, "BUTTON_SaveChallenge", Language::SAVE_CHALLENGE, {0, 0, 0}, {150, 40},
              kHudOrder, [&ui] { ui.SaveChallenge(); });
    return tools;
}

}  // namespace stackmate
