/*
 * Turns game events and button presses into changes on the HUD's nodes, the in-game menu, the tip
 * box and the board camera. Most methods write straight to a node and tolerate a null one, so a
 * scene may lack parts of the HUD. Start has to run first: it takes the camera's two rotations,
 * places the camera and chooses the piece pictures and the pause rule that later calls read. The
 * menu methods share menuActive and the engine's time scale, while the camera methods share the
 * stored poses and the side in use.
 */
#include "scene/user_interface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "scene/board_space.h"
#include "scene/coordinate_labels.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

using platform::Engine;
using platform::Node;

namespace {

void SetText(Node* node, const std::string& text) {
    if (node == nullptr) return;
    // A node without a label gets one here, so callers may use the label of a non-null node right
    // after this call.
    if (!node->label) node->label.emplace();
    node->label->text = text;
}

void SetActive(Node* node, bool active) {
    if (node != nullptr) node->active = active;
}

platform::Vec2 ScreenSize() {
    if (!Engine::HasCurrent() || !Engine::Get().device) return platform::PointerInput::kCanvasSize;
    return Engine::Get().device->ScreenSize();
}

float BoardScale() {
    // Without an engine or preferences the result is 0, which adds nothing to the fitted view in
    // PlaceCamera.
    if (!Engine::HasCurrent() || !Engine::Get().preferences) return 0;
    return Engine::Get().preferences->GetFloat("BoardScale");
}

// A button that can be seen but not used is drawn faded.
void SetButtonEnabled(Node* button, bool enabled) {
    if (button == nullptr) return;
    constexpr float kFaded = 0.35f;
    const float alpha = enabled ? 1.0f : kFaded;
    // The button stays active in the scene and only its pointer stops answering; the alphas are
    // set outright, so repeated calls do not fade it further.
    if (button->pointer) button->pointer->enabled = enabled;
    if (button->image) button->image->tint.a = alpha;
    if (Node* text = button->Find("text"); text != nullptr && text->label)
        text->label->color.a = alpha;
}

void SetTimeScale(float scale) {
    if (Engine::HasCurrent()) Engine::Get().time.timeScale = scale;
}

}  // namespace

// Fractions are cut off, not rounded: 9.97 gives 99 tenths and reads "0 : 09.9", while 65.8 gives
// 65 seconds and reads "1 : 05". The negated test for a positive time also turns NaN into 0 before
// the casts.
std::string UserInterface::ClockText(float time) {
    // Under ten seconds the tenths count too; a clock never shows less than nothing.
    if (!(time > 0)) time = 0;
    if (time < 10) {
        const long long tenths = static_cast<long long>(time * 10);
        return Format("0 : {0:D2}.{1:D}", {tenths / 10, tenths % 10});
    }
    const long long seconds = static_cast<long long>(time);
    return Format("{0:D} : {1:D2}", {seconds / 60, seconds % 60});
}

void UserInterface::Start() {
    SetTimeScale(1);
    // The rotations must be taken before PlaceCamera, which turns the board's offset by them.
    if (camera != nullptr) {
        // Player 1's pose looks at the same board from the other side.
        camRotations[0] = camera->rotation;
        camRotations[1] = camera->rotation + 180.0f;
        cameraSide_ = 0;
        PlaceCamera();
    }
    if (Engine::HasCurrent() && Engine::Get().preferences)
        pieces = "piece/" + std::to_string(Engine::Get().preferences->GetInt("PieceSkin"));
    for (Node* line : {INFO, TEXT_LastMove})
        if (line != nullptr && line->label) line->label->pictureSet = pieces;
    // The mode of the game being set up (the controller takes it over when it starts).
    const int mode = GameSettings::instance != nullptr ? GameSettings::instance->gamemode
                     : controller != nullptr           ? controller->Mode()
                                                       : PRACTICE;
    // ShowMenu stops time only while this is set, so opening the menu in an online game leaves the
    // clock of the engine running.
    pause = mode != ONLINE;
    SetActive(coll, false);
    if (BUTTON_SaveReplay != nullptr) BUTTON_SaveReplay->active = mode != PRACTICE;
    ConnectDialogs();
}

// Every message shown starts with the check box unticked, so a tick made for one message is not
// carried to the next.
void UserInterface::TUTORIAL_ShowMessage(int spriteid, int messageid, bool skip, bool canGoBack) {
    tutorialMessage = messageid < 0 ? -1 : messageid;
    SetActive(TUTORIAL_Box, messageid >= 0);
    if (messageid < 0) return;
    SetText(TUTORIAL_Text, Language::Message(messageid));
    // The label can be used unchecked because SetText has just created it if it was absent.
    if (TUTORIAL_Text != nullptr) TUTORIAL_Text->label->pictureSet = spriteid >= 0 ? pieces : "";
    SetActive(TUTORIAL_Previous, canGoBack);
    tutorialSkip = false;
    SetActive(TUTORIAL_Skip, skip);
    if (TUTORIAL_Skip != nullptr) SetText(TUTORIAL_Skip->Find("text"), SkipText(false));
}

// Passes on the shown message, the direction and the tick; with the box closed or no handler set,
// the press does nothing.
void UserInterface::TUTORIAL_Step(int step) {
    if (tutorialMessage >= 0 && onTutorialStep) onTutorialStep(tutorialMessage, step, tutorialSkip);
}

std::string UserInterface::SkipText(bool checked) {
    return std::string(checked ? "[x] " : "[ ] ") + Language::Message(DONT_SHOW_AGAIN);
}

void UserInterface::TUTORIAL_ToggleSkip() {
    tutorialSkip = !tutorialSkip;
    if (TUTORIAL_Skip != nullptr) SetText(TUTORIAL_Skip->Find("text"), SkipText(tutorialSkip));
}

void UserInterface::ShowMessage(const std::string& message) {
    SetText(INFO, message);
}

void UserInterface::ShowWatchers(int count) {
    SetText(TEXT_Watchers, count > 0 ? Format(Language::Message(Language::WATCHERS),
                                              {static_cast<long long>(count)})
                                     : std::string());
}

// The check flag is read when the move is logged, so OnCheck has to come before OnMoveLogged for
// the prefix to match the move.
void UserInterface::LogLastMove(const std::string& message) {
    const std::string prefix =
        check ? "<size=42><#FF1122>" + Language::Message(Language::CHECK) + "!</color></size>" : "";
    SetText(TEXT_LastMove, Format("{0}{1}", {prefix, message}));
}

// The line belongs to the open menu: text arriving while the menu is closed is dropped, not kept
// for later.
void UserInterface::ShowInteraction(const std::string& message) {
    if (MENU_GameEnded == nullptr || !MENU_GameEnded->active) return;
    SetActive(TEXT_Interact, true);
    SetText(TEXT_Interact, message);
}

void UserInterface::ShowMenu(bool show) {
    // A menu already open keeps its title and the current time scale, so a pause request cannot
    // replace a game-end message.
    if (menuActive && show) return;
    ShowMenu(Language::Message(Language::GAME_PAUSED), "", show);
    SetTimeScale(show && pause ? 0.0f : 1.0f);
}

// The texts are set before the menuActive test, so a new message replaces the wording of an open
// menu. Exactly one of the pause and close buttons is offered, and without a controller it is the
// close button.
void UserInterface::ShowMenu(const std::string& title, const std::string& description, bool show) {
    const bool canPause = controller != nullptr && controller->CanPause();
    SetActive(BUTTON_Pause, canPause);
    SetActive(BUTTON_CloseMenu, !canPause);
    SetText(TEXT_MenuTitle, title);
    SetText(TEXT_MenuDescription, description);
    if (menuActive && show) return;
    menuActive = show;
    SetActive(MENU_GameEnded, show);
    SetActive(coll, show);
    if (!show) SetActive(TEXT_Interact, false);
}

void UserInterface::MainMenu() {
    // A paused menu may have left the time scale at 0, and it belongs to the engine rather than to
    // this scene.
    SetTimeScale(1);
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Get();
    if (engine.device) engine.device->SetKeepAwake(false);
    if (GameSettings::instance != nullptr) GameSettings::instance->Reset();
    engine.scenes.LoadScene(0);
}

// With the markers switched off, they stay as they were; a side other than 0 or 1 hides both.
void UserInterface::ShowActivePlayer(int currentPlayer) {
    if (!showActivePlayer) return;
    for (int side = 0; side < 2; ++side)
        SetActive(PlayerTurn[side], side == currentPlayer);
}

void UserInterface::SetPlayerName(int currentPlayer, const std::string& name) {
    if (currentPlayer == 0 || currentPlayer == 1) SetText(TEXT_PlayerName[currentPlayer], name);
}

std::string UserInterface::GetPlayerName(int currentPlayer) const {
    if (currentPlayer != 0 && currentPlayer != 1) return "";
    const Node* node = TEXT_PlayerName[currentPlayer];
    return node != nullptr && node->label ? node->label->text : "";
}

void UserInterface::SetPlayerTimer(int currentPlayer, float time) {
    if (currentPlayer == 0 || currentPlayer == 1)
        SetText(TEXT_PlayerTimer[currentPlayer], ClockText(time));
}

void UserInterface::UseTimers(bool enable) {
    for (Node* clock : TEXT_PlayerTimer)
        SetActive(clock, enable);
}

void UserInterface::SetPlayerTimeLeft(int currentPlayer, int time) {
    if (currentPlayer == 0 || currentPlayer == 1)
        SetText(TEXT_ONLINE_PlayerTimer[currentPlayer], std::to_string(time));
}

void UserInterface::EnablePlayerTimeLeft(int currentPlayer) {
    for (int side = 0; side < 2; ++side)
        SetActive(TEXT_PlayerTimer[side], side == currentPlayer);
}

void UserInterface::DisableUndo() {
    SetActive(BUTTON_Undo, false);
}

void UserInterface::DisableTips() {
    SetActive(BUTTON_Tips, false);
}

void UserInterface::EnableTutorButtons(bool enabled) {
    SetButtonEnabled(BUTTON_Tips, enabled);
    SetButtonEnabled(BUTTON_Hint, enabled);
}

// Adds a half turn on each call, so a second call brings the panel upright again; RotateTips sets
// an absolute angle instead.
void UserInterface::RotateInfo() {
    if (playerPanels[1] != nullptr) playerPanels[1]->localRotation += 180.0f;
}

void UserInterface::RotateTips(int currentPlayer) {
    for (Node* line : {TEXT_LastMove, INFO})
        if (line != nullptr) line->localRotation = 180.0f * currentPlayer;
}

// Swaps the two sides' label colours, so calling it twice restores them; a pair with a missing
// node or label is left alone.
void UserInterface::OnCameraChanged() {
    for (auto* group : {&TEXT_PlayerName, &TEXT_PlayerTimer, &TEXT_ONLINE_PlayerTimer}) {
        Node* a = (*group)[0];
        Node* b = (*group)[1];
        if (a != nullptr && b != nullptr && a->label && b->label)
            std::swap(a->label->color, b->label->color);
    }
}

void UserInterface::SetPlayerTurnSkin(const std::string& skin) {
    for (Node* marker : PlayerTurn) {
        if (marker == nullptr) continue;
        if (!marker->image) marker->image.emplace();
        marker->image->picture = skin;
    }
}

// Uses the poses PlaceCamera stored, and remembers the side so that a later PlaceCamera keeps the
// camera there.
void UserInterface::ChangeCamera(int currentPlayer) {
    if (camera == nullptr || (currentPlayer != 0 && currentPlayer != 1)) return;
    cameraSide_ = currentPlayer;
    camera->position = camPositions[currentPlayer];
    camera->rotation = camRotations[currentPlayer];
}

void UserInterface::AdjustCamera(float boardTiles) {
    // Nine is the size cameraTiles_ starts with, which Start has already fitted.
    if (boardTiles == 9 || camera == nullptr) return;
    cameraTiles_ = static_cast<int>(boardTiles);
    PlaceCamera();
}

// Safe to repeat, as when the board area changes, since both poses are computed afresh from the
// rotations. An empty area or a zero scale returns early, before any division by it.
void UserInterface::PlaceCamera() {
    if (camera == nullptr || !(boardArea.width > 0) || !(boardArea.height > 0)) return;
    const platform::Vec2 screen = ScreenSize();
    const float pixelsPerUnit = platform::CanvasScale(screen);
    if (!(pixelsPerUnit > 0)) return;
    const float squares = static_cast<float>(cameraTiles_);
    // The view's half height (board squares) at which the squares fill the area; the stored
    // "BoardScale" widens it around the board's centre.
    const float fitted = screen.y / (2 * pixelsPerUnit * boardArea.height / squares);
    // With 9 squares in an area 540 high, one pixel per canvas unit and a screen 960 high, a
    // square takes 60 units and the half height is 960 / 120 = 8. A BoardScale of 2 makes it 10,
    // and a square shrinks to 48 units.
    camera->orthographicSize = fitted + BoardScale();
    const float unitsPerSquare = screen.y / (2 * pixelsPerUnit * camera->orthographicSize);
    // The window's middle is the canvas's middle; the board's centre stands off it by the
    // area's offset, turned with each pose.
    const platform::Vec2 middle = platform::ScreenToCanvas({screen.x / 2, screen.y / 2}, screen);
    // Converts the offset from canvas units to squares using the widened view: 60 units at 60 per
    // square is one square.
    const float dx = (middle.x - (boardArea.x + boardArea.width / 2)) / unitsPerSquare;
    const float dy = (middle.y - (boardArea.y + boardArea.height / 2)) / unitsPerSquare;
    const platform::Vec3 centre = BoardToWorld({squares / 2, squares / 2, 0});
    for (int side = 0; side < 2; ++side) {
        const float radians = camRotations[side] * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        // The offset turns with the camera so the board lands in the same screen area for both
        // sides: (0, 1) at 0 degrees becomes (0, -1) at 180.
        camPositions[side] = centre + platform::Vec3{dx * c - dy * s, dx * s + dy * c, 0};
    }
    camera->position = camPositions[cameraSide_];
    camera->rotation = camRotations[cameraSide_];
}

void UserInterface::AdjustGrid(Node* grid, int boardTiles) {
    LayoutCoordinateLabels(grid, boardTiles);
}

}  // namespace stackmate
