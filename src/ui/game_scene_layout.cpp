/*
 * Fits the game scene to the window. A per-frame check compares the screen's size with the last
 * one applied; a new size is turned into one set of areas, which the placing steps then read. The
 * camera is placed before the pictures are rendered, because the pixel size of a square is worked
 * out from the camera. Toolbar and side parts are looked up by name on the canvas, so a mode that
 * lacks one simply skips it.
 */
#include "ui/game_scene_layout.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "ui/captured_pieces.h"
#include "ui/move_list.h"
#include "ui/piece_pictures.h"
#include "ui/turn_status_view.h"

namespace stackmate {

using platform::Node;
using platform::Rect;
using platform::Vec3;

namespace {

void MoveTo(Node* node, Vec3 at) {
    if (node != nullptr) node->localPosition = at;
}

// A line label filling its area.
void PlaceLine(Node* node, const Rect& area) {
    if (node == nullptr) return;
    node->localPosition = Centre(area);
    if (node->label) node->label->size = {area.width, area.height};
}

}  // namespace

// The frame callback captures this object, so it has to go before the object does. The engine may
// already be gone at teardown, hence the check.
GameSceneLayout::~GameSceneLayout() {
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

// The canvas, ui and views must be set and the named nodes built beforehand: the first layout
// happens here at once, and an unchanged size is not laid out again. A listener added to onApplied
// later first hears of the next size change.
void GameSceneLayout::Start() {
    FollowScreen();
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { FollowScreen(); });
}

void GameSceneLayout::FollowScreen() {
    if (!platform::Engine::HasCurrent() || !platform::Engine::Get().device) return;
    const platform::Vec2 screen = platform::Engine::Get().device->ScreenSize();
    // A window without area keeps the last layout.
    if (screen.x > 0 && screen.y > 0 && !(screen == applied_)) Apply(screen);
}

void GameSceneLayout::Apply(platform::Vec2 window) {
    applied_ = window;
    layout_ = LayOutGame(window);
    PlaceHud();
    PlaceSides();
    PlaceToolbar();
    RenderForSquares(window);
    for (const auto& listener : onApplied)
        listener(layout_);
}

void GameSceneLayout::PlaceHud() {
    if (ui == nullptr) return;
    const GameLayout& l = layout_;
    ui->boardArea = l.board;
    ui->PlaceCamera();
    PlaceLine(ui->INFO, l.info);
    MoveTo(ui->TUTORIAL_Box, Centre(l.tipBox));
    // The watchers of a private room are counted at the right end of the upper name panel,
    // where a clock would stand: a private room has no move clock.
    if (Node* watchers = ui->TEXT_Watchers; watchers != nullptr && watchers->label) {
        const Rect& top = l.player[1];
        // The label's width is in its own units: 170 at a scale of 1.5 covers 255, so its centre
        // goes 127.5 left of the panel's edge.
        const float halfWidth = watchers->label->size.x / 2 * l.sideScale;
        watchers->localScale = {l.sideScale, l.sideScale, 1};
        MoveTo(watchers, {Right(top) - halfWidth, top.y + top.height / 2, 0});
    }
    // The lines inherit their panel's scale, so their height is divided by it: a panel area 48
    // high at 1.5 gives 32.
    const Vec3 scale{l.sideScale, l.sideScale, 1};
    for (int side = 0; side < 2; ++side) {
        if (ui->playerPanels[side] != nullptr) ui->playerPanels[side]->localScale = scale;
        for (Node* line : {ui->TEXT_PlayerName[side], ui->TEXT_PlayerTimer[side],
                           ui->TEXT_ONLINE_PlayerTimer[side]})
            if (line != nullptr && line->label)
                line->label->size.y = l.player[side].height / l.sideScale;
    }
}

void GameSceneLayout::PlaceSides() {
    if (canvas == nullptr) return;
    const GameLayout& l = layout_;
    // The reserves, the move list and each side's captures and sign at the sides' scale (their
    // text grows with the names'), the widgets drawn into their areas.
    const Vec3 scale{l.sideScale, l.sideScale, 1};
    // Returns the area's size in the node's own units, so that scaling brings it back to the full
    // area: 126 wide at 1.5 gives 84.
    const auto inArea = [&scale, &l](Node* node, const Rect& area) {
        node->localScale = scale;
        return platform::Vec2{area.width / l.sideScale, area.height / l.sideScale};
    };
    if (Node* list = canvas->Find("MoveList")) {
        const Rect& area = canvas->Find("PUZZLE_Panel") != nullptr ? l.moveList : l.moveListAlone;
        list->localPosition = Centre(area);
        const platform::Vec2 size = inArea(list, area);
        if (MoveList* moves = list->Get<MoveList>()) moves->Resize(size);
    }
    // Captures and signs are only sized here; their places are handed to the views along with
    // those of the reserves and name panels.
    Views::SidePart captures, signs;
    for (int side = 0; side < 2; ++side) {
        const std::string s = std::to_string(side);
        if (Node* reserve = canvas->Find("MENU_Spawner" + s)) reserve->localScale = scale;
        captures.homes[side] = Centre(l.captured[side]);
        signs.homes[side] = Centre(l.turnSign[side]);
        if (Node* node = captures.nodes[side] = canvas->Find("Captured" + s)) {
            const platform::Vec2 size = inArea(node, l.captured[side]);
            if (CapturedPieces* taken = node->Get<CapturedPieces>()) taken->Resize(size);
        }
        if (Node* node = signs.nodes[side] = canvas->Find("TurnStatus" + s)) {
            const platform::Vec2 size = inArea(node, l.turnSign[side]);
            if (TurnStatusView* sign = node->Get<TurnStatusView>()) sign->Resize(size);
        }
    }
    if (views != nullptr)
        views->PlaceSides({Centre(l.reserve[0]), Centre(l.reserve[1])},
                          {Centre(l.player[0]), Centre(l.player[1])}, {captures, signs});
}

void GameSceneLayout::PlaceToolbar() {
    if (canvas == nullptr) return;
    const GameLayout& l = layout_;
    const float row = Centre(l.toolbar).y;
    // Offsets grow with the buttons: 118 at a scale of 1.5 lies 177 from the toolbar's left edge.
    const auto inRow = [&](const char* name, float at) {
        if (Node* node = canvas->Find(name)) {
            node->localPosition = {Left(l.toolbar) + at * l.sideScale, row, 0};
            node->localScale = {l.sideScale, l.sideScale, 1};
        }
    };
    inRow("BUTTON_Menu", MENU_AT);
    inRow("BUTTON_Undo", UNDO_AT);
    inRow("BUTTON_Tips", TIPS_AT);
    inRow("BUTTON_Hint", HINT_AT);
    inRow("AIBattle", BATTLE_AT);
    // Shares its offset with the tips button, which is hidden while a replay is watched.
    inRow("REPLAY_Panel", REPLAY_AT);
    inRow("BUILDMODE", BUILD_AT);
    // The puzzle's name line is the panel's centre; its mistakes line lies below it.
    constexpr float NAME_HALF_HEIGHT = 15;
    MoveTo(canvas->Find("PUZZLE_Panel"),
           {Centre(l.puzzleInfo).x, Top(l.puzzleInfo) - NAME_HALF_HEIGHT, 0});
}

void GameSceneLayout::RenderForSquares(platform::Vec2 window) {
    // The pieces, the board and the markers drawn at the size of a square on the screen.
    if (ui == nullptr || ui->camera == nullptr || !(ui->camera->orthographicSize > 0)) return;
    if (platform::Engine::HasCurrent() && !platform::Engine::Get().drawsPictures) return;
    // The orthographic size is half the visible height in squares: 900 pixels at size 9 give 50
    // per square. Fractions round up, so pictures are not rendered smaller than shown.
    const float squarePixels = window.y / (2 * ui->camera->orthographicSize);
    const int tiles = views != nullptr ? views->tiles : 9;
    const platform::PreferenceStore* stored =
        platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
    const int skin = stored != nullptr ? stored->GetInt("PieceSkin", 1) : 1;
    const int look = stored != nullptr ? stored->GetInt("TableMaterial", 0) : 0;
    RenderPicturesForSquares(static_cast<int>(std::ceil(squarePixels)), skin, look, tiles);
}

}  // namespace stackmate
