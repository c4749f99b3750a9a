#include "ui/game_scene_nodes.h"

#include <functional>
#include <string>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "platform/fps_manager.h"
#include "scene/ai_battle.h"
#include "scene/board_space.h"
#include "scene/coordinate_labels.h"
#include "scene/looks.h"
#include "scene/markers.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "settings/language.h"
#include "ui/captured_pieces.h"
#include "ui/check_marker.h"
#include "ui/game_dialogs.h"
#include "ui/hud_widgets.h"
#include "ui/move_list.h"
#include "ui/turn_status_view.h"
#include "widgets/clickable.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Color;
using platform::Node;
using platform::Vec2;
using platform::Vec3;

namespace {

static_assert(PieceNodes::HELD_ORDER > kHudOrder && PieceNodes::HELD_ORDER < kOverlayOrder,
              "a dragged piece is drawn over the reserves and under the menus");

// The board's frame-rate request.
struct TouchRate : platform::Node::Attachment {
    // Kept in an attachment of the board's node because the board's pointer handler holds a
    // reference to it across events.
    FPSButton fps;
};

// The messages on the HUD's and the in-game menu's buttons.
constexpr int TIPS_MESSAGE = 54;
constexpr int RESUME_MESSAGE = 154;
constexpr int RESTART_MESSAGE = 155;
constexpr int MAIN_MENU_MESSAGE = 156;
constexpr int UNDO_MESSAGE = 157;
constexpr int HINT_MESSAGE = 158;
constexpr int SAME_FORMATION_MESSAGE = 160;
constexpr int CLOSE_MESSAGE = 258;

// One side's reserve: two rows of six buttons, each with its count label as first child.
Node* BuildReservePanel(Node* canvas, int side) {
    Node* panel = canvas->AddChild("MENU_Spawner" + std::to_string(side));
    const float rowsCentre = side == 0 ? 156.0f : kCanvasHeight - 156.0f;
    panel->localPosition = {kCanvasWidth / 2, rowsCentre, 0};
    for (int i = 0; i < 12; ++i) {
        const int row = i / 6, col = i % 6;
        Node* button = panel->AddChild("button" + std::to_string(i + 1));
        button->localPosition = {(col - 2.5f) * 62.0f, (row == 0 ? 27.0f : -27.0f), 0};
        button->sortingOrder = kHudOrder;
        button->image.emplace();
        button->image->size = {RESERVE_BUTTON_SIZE, RESERVE_BUTTON_SIZE};
        button->pointer.emplace();
        button->pointer->size = {RESERVE_BUTTON_SIZE, RESERVE_BUTTON_SIZE};
        // Over the slot's lower right corner, within the reserve's area.
        Node* count = AddLabel(button, "count", {20, -16.5f, 0}, {30, 19}, 16, kTextColor);
        count->sortingOrder = kHudOrder + 2;
        button->active = false;
    }
    return panel;
}

void BuildPlayerPanel(Node* canvas, UserInterface& ui, int side) {
    Node* panel = canvas->AddChild("PlayerPanel" + std::to_string(side));
    panel->localPosition = {kCanvasWidth / 2, side == 0 ? 82.0f : kCanvasHeight - 82.0f, 0};
    ui.playerPanels[side] = panel;
    const Color color = side == 0 ? kTextColor : Color{0.75f, 0.8f, 1.0f, 1};
    // Offsets are label centres. The name covers -220 to 30 and is aligned left, so it begins just
    // right of the turn sign, which ends at -234. The piece count covers 40 to 100 and the clock
    // 125 to 245; a wider label would run into its neighbour.
    ui.TEXT_PlayerName[side] =
        AddLabel(panel, "name", {-95, 0, 0}, {250, 32}, 22, color, platform::TextAlign::Left);
    ui.TEXT_ONLINE_PlayerTimer[side] = AddLabel(panel, "pieces", {70, 0, 0}, {60, 32}, 22, color);
    ui.TEXT_PlayerTimer[side] = AddLabel(panel, "clock", {185, 0, 0}, {120, 32}, 22, color);
    Node* turn = panel->AddChild("turn");
    turn->localPosition = {-245, 0, 0};
    turn->sortingOrder = kHudOrder + 1;
    turn->image.emplace();
    turn->image->size = {22, 22};
    turn->active = false;
    ui.PlayerTurn[side] = turn;
}

// The portrait places of the move list (where the last-move line stood: the list's newest row
// is the last move), each side's captures (beside its reserve) and its "your move" sign
// (on the other side of its reserve).
void BuildGameViews(GameSceneParts& parts, UserInterface& ui) {
    // The stored piece skin, as the HUD's lines use it.
    const platform::Engine* engine =
        platform::Engine::HasCurrent() ? &platform::Engine::Get() : nullptr;
    // Skin 1 stands in when there is no engine or no preference store, so the views can be built
    // without either.
    const std::string pictureSet = PieceSetId(
        engine != nullptr && engine->preferences ? engine->preferences->GetInt("PieceSkin") : 1);
    Node* list = parts.canvas->AddChild("MoveList");
    list->localPosition = {kCanvasWidth / 2, 48, 0};
    parts.moveList = &list->Attach<MoveList>();
    parts.moveList->Build(list, {kCanvasWidth - 8, 44}, pictureSet);
    // This label must exist already, so the HUD's lines have to be made before this function is
    // called.
    ui.TEXT_LastMove->active = false;
    for (int side = 0; side < 2; ++side) {
        Node* taken = parts.canvas->AddChild("Captured" + std::to_string(side));
        // At 84 wide, the captures cover 3 to 87 from the left edge; the sign below uses the same
        // distance from the right edge and copies this height.
        taken->localPosition = {45, side == 0 ? 156.0f : kCanvasHeight - 156.0f, 0};
        parts.captured[side] = &taken->Attach<CapturedPieces>();
        parts.captured[side]->Build(taken, {84, 104}, side, pictureSet);
        Node* sign = parts.canvas->AddChild("TurnStatus" + std::to_string(side));
        sign->localPosition = {kCanvasWidth - 45, taken->localPosition.y, 0};
        parts.turnStatus[side] = &sign->Attach<TurnStatusView>();
        parts.turnStatus[side]->Build(sign, {84, 60}, side);
    }
    // Placed under the world node, not the canvas, so it shares the board's coordinates and moves
    // with the camera's view.
    Node* check = parts.world->AddChild("CheckMarker");
    parts.checkMarker = &check->Attach<CheckMarker>();
    parts.checkMarker->Build(check);
}

void BuildMenu(Node* canvas, UserInterface& ui) {
    Node* overlay = canvas->AddChild("coll");
    overlay->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    overlay->sortingOrder = kOverlayOrder;
    overlay->image.emplace();
    overlay->image->tint = style::DIM;  // as dark as the dialogs' dimming
    // Wide enough for the widest window (the canvas is fitted by its height there).
    overlay->image->size = {kCanvasWidth * 8, kCanvasHeight * 4};
    overlay->pointer.emplace();
    overlay->pointer->size = overlay->image->size;
    overlay->pointer->onEvent = [](const platform::PointerEvent&) {};
    overlay->active = false;
    ui.coll = overlay;

    Node* menu = canvas->AddChild("MENU_GameEnded");
    menu->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    menu->sortingOrder = kMenuOrder;
    menu->image.emplace();
    menu->image->tint = kOpaquePanelColor;
    menu->image->size = {440, 480};
    menu->active = false;
    ui.MENU_GameEnded = menu;
    ui.TEXT_MenuTitle = AddLabel(menu, "title", {0, 150, 0}, {420, 44}, 30, kTextColor);
    ui.TEXT_MenuDescription = AddLabel(menu, "description", {0, 88, 0}, {420, 96}, 20, kTextColor);
    ui.TEXT_Interact = AddLabel(menu, "interact", {0, 45, 0}, {420, 36}, 20, kTextColor);
    for (Node* n : {ui.TEXT_MenuTitle, ui.TEXT_MenuDescription, ui.TEXT_Interact})
        n->sortingOrder = kMenuOrder + 1;
    ui.TEXT_Interact->active = false;
}

// The looks the preferences start with, until the stored ones are applied.
void StyleMarkerRoles(Table& table) {
    MarkerStyle style;
    if (FindMarkerLook(MarkerKind::Select, 1, style)) ApplyMarkerStyle(table.MARKER_select, style);
    if (FindMarkerLook(MarkerKind::LastMove, 2, style))
        for (Node* marker : table.MARKERS_lastMove)
            ApplyMarkerStyle(marker, style);
    if (FindMarkerLook(MarkerKind::Move, 0, style)) table.MARKER_moves.SetStyle(style);
    if (FindMarkerLook(MarkerKind::Attacked, 3, style)) table.MARKER_attacked.SetStyle(style);
}
// The view the HUD is laid out for: the board's 9 squares span the canvas's width, so the
// camera shows the canvas's height in board units. Narrower windows widen it further (the
// in-game display's start), wider ones keep it, as the canvas is fitted by its height.
void AimCamera(platform::Camera& camera) {
    camera.position = BoardToWorld({4.5f, 4.5f, 0});
    camera.rotation = 0;
    camera.orthographicSize = 4.5f * kCanvasHeight / kCanvasWidth;
}

// The board's picture with its touch area, under everything else of the world.
Node* BuildBoardNode(Node* world) {
    Node* board = world->AddChild("Board");
    board->sortingOrder = kBoardOrder;
    board->image.emplace();
    board->image->picture = BoardPictureId(0, 9);
    board->localPosition = BoardToWorld({4.5f, 4.5f, 0});
    board->localScale = {9, 9, 1};
    board->pointer.emplace();
    return board;
}

// The world's layers over the board, in the order they are made.
struct WorldLayers {
    Node* lastMove = nullptr;
    Node* moves = nullptr;
    Node* attacked = nullptr;
    Node* pieces = nullptr;
    Node* select = nullptr;
    Node* refused = nullptr;
    Node* kept = nullptr;
};

WorldLayers AddWorldLayers(Node* world) {
    WorldLayers layers;
    layers.lastMove = world->AddChild("MARKERS_lastMove");
    layers.moves = world->AddChild("MARKER_moves");
    layers.attacked = world->AddChild("MARKER_attacked");
    layers.pieces = world->AddChild("Pieces");
    layers.select = world->AddChild("MARKER_select");
    layers.refused = world->AddChild("MARKER_refused");
    layers.kept = world->AddChild("MARKER_kept");
    return layers;
}

// The table with its markers in their layers, styled as the preferences start.
Table& BuildTable(Node& root, const WorldLayers& layers, platform::Camera& camera) {
    Node* tableNode = root.AddChild("Table");
    Table& table = tableNode->Attach<Table>();
    table.cam = &camera;
    table.TEXTURE_select = SELECT_MARKER_PICTURE;
    table.MARKER_select = CreateMarker(layers.select, "select", {}, kOverMarkerOrder);
    table.MARKER_select->localPosition = BoardToWorld(table.MARKER_selectOriginalPosition);
    for (int i = 0; i < 2; ++i)
        table.MARKERS_lastMove[i] =
            CreateMarker(layers.lastMove, "lastMove" + std::to_string(i), {}, kUnderMarkerOrder);
    table.MARKER_moves = Markers(layers.moves, {}, kOverMarkerOrder);
    table.MARKER_attacked = Markers(layers.attacked, {}, kUnderMarkerOrder + 1);
    table.MARKER_refused = Markers(layers.refused, RefusalMarkerLook(), kOverMarkerOrder);
    table.MARKER_kept = Markers(layers.kept, KeptMoveMarkerLook(), kOverMarkerOrder);
    StyleMarkerRoles(table);
    return table;
}

// The board's touches go to the table; a touch raises the frame rate for a second (and a drag
// while it lasts): the markers and the picked piece follow at once.
void TouchBoard(Node* board, Table& table) {
    FPSButton& touchRate = board->Attach<TouchRate>().fps;
    touchRate.Init("FPS_Button_Board");
    board->pointer->onEvent = [&table, &touchRate](const platform::PointerEvent& e) {
        if (e.kind == platform::PointerEventKind::Down ||
            e.kind == platform::PointerEventKind::Drag)
            touchRate.ExtendFpsDuration();
        table.OnPointer(e);
    };
}

// The coordinate labels, made for 9 squares, showing player 0's until a view turns to the
// other side.
Node* BuildGrid(Node* world) {
    Node* grid = world->AddChild("grid");
    BuildCoordinateLabels(grid, 9);
    grid->Find("1")->active = false;
    return grid;
}

// The HUD on the canvas: both player panels, the last-move and information lines, the views
// beside the board, the in-game menu and the game's dialogs.
UserInterface& BuildHud(GameSceneParts& parts, platform::Camera& camera, int tiles) {
    Node* hudNode = parts.canvas->AddChild("UserInterface");
    UserInterface& ui = hudNode->Attach<UserInterface>();
    ui.camera = &camera;
    ui.tiles = tiles;
    for (int side = 0; side < 2; ++side)
        BuildPlayerPanel(parts.canvas, ui, side);
    ui.TEXT_LastMove = AddLabel(parts.canvas, "TEXT_LastMove", {kCanvasWidth / 2, 48, 0}, {520, 50},
                                20, kTextColor);
    ui.INFO = AddLabel(parts.canvas, "INFO", {kCanvasWidth / 2, 16, 0}, {520, 28}, 18, kTextColor);
    ui.TEXT_Watchers = AddLabel(parts.canvas, "TEXT_Watchers", {kCanvasWidth / 2, 0, 0}, {170, 32},
                                18, kTextColor, platform::TextAlign::Right);
    BuildGameViews(parts, ui);
    BuildMenu(parts.canvas, ui);
    BuildGameDialogs(parts.canvas, ui);
    return ui;
}

// Each side's reserve menu on its panel, dropping onto the table.
void BuildReserveMenus(GameSceneParts& parts, Table& table) {
    for (int side = 0; side < 2; ++side) {
        Node* panel = BuildReservePanel(parts.canvas, side);
        MENU_PieceSpawner& menu = panel->Attach<MENU_PieceSpawner>();
        menu.player = side;
        menu.panel = panel;
        menu.table = &table;
        menu.color = kTextColor;
        parts.menus[side] = &menu;
    }
}

// The computer battle's controls, hidden until a battle shows them.
AIBattle& BuildBattleControls(Node* canvas) {
    Node* battle = canvas->AddChild("AIBattle");
    battle->localPosition = {kCanvasWidth - 90, kCanvasHeight - 28, 0};
    AIBattle& aiBattle = battle->Attach<AIBattle>();
    aiBattle.panel = battle;
    battle->active = false;
    return aiBattle;
}

// The views, which turn the board, the labels and the menus to the side to move.
Views& BuildViews(Node& root, const GameSceneParts& parts, int tiles) {
    Node* viewsNode = root.AddChild("Views");
    Views& views = viewsNode->Attach<Views>();
    views.ui = parts.ui;
    views.table = parts.table;
    views.pieceNodes = parts.pieceNodes;
    views.menus = parts.menus;
    views.grid = parts.grid;
    views.board = parts.board;
    views.tiles = tiles;
    return views;
}

}  // namespace

GameSceneParts BuildGameSceneNodes(platform::Scene& scene, int tiles) {
    GameSceneParts parts;
    Node& root = scene.root;
    AimCamera(scene.camera);

    parts.world = root.AddChild("World");
    parts.world->space = platform::Space::World;
    parts.board = BuildBoardNode(parts.world);
    const WorldLayers layers = AddWorldLayers(parts.world);
    Table& table = BuildTable(root, layers, scene.camera);
    parts.table = &table;
    TouchBoard(parts.board, table);
    parts.grid = BuildGrid(parts.world);

    PieceNodes& pieceNodes = layers.pieces->Attach<PieceNodes>();
    pieceNodes.parent = layers.pieces;
    parts.pieceNodes = &pieceNodes;
    table.pieceNodes = &pieceNodes;

    parts.canvas = root.AddChild("Canvas");
    parts.canvas->space = platform::Space::Screen;
    parts.ui = &BuildHud(parts, scene.camera, tiles);
    table.ui = parts.ui;
    BuildReserveMenus(parts, table);
    parts.aiBattle = &BuildBattleControls(parts.canvas);
    parts.views = &BuildViews(root, parts, tiles);
    return parts;
}

// Defined here and not in the header because turning these pointers into GameObserver pointers
// needs the complete classes, which the header only declares. The entries are null until the views
// have been built.
std::array<GameObserver*, 6> GameSceneParts::GameViews() const {
    return {moveList, captured[0], captured[1], turnStatus[0], turnStatus[1], checkMarker};
}

// Expects parts filled by BuildGameSceneNodes, as the pointers are used unchecked. Call it once
// for a scene, since each call adds the buttons again. The handlers keep the plain controller
// pointer, so the controller must outlive the buttons.
void ConnectGameController(GameSceneParts& parts, GameController* controller,
                           std::function<void()> hint) {
    parts.table->controller = controller;
    parts.ui->controller = controller;
    parts.views->controller = controller;
    parts.pieceNodes->controller = controller;
    parts.aiBattle->controller = controller;
    for (MENU_PieceSpawner* menu : parts.menus) {
        menu->controller = controller;
        menu->Start();
    }

    UserInterface& ui = *parts.ui;
    Table& table = *parts.table;
    AIBattle& battle = *parts.aiBattle;
    const float top = kCanvasHeight - 28;
    // Wide enough for the longest of the languages' words; the hint button sits where the
    // battle controls are, which only the computer battle shows, and that has no hint.
    const Vec2 icon{48, 40}, hudButton{124, 40};
    // The menu button shows the usual menu sign, the same in every language.
    AddButton(parts.canvas, "BUTTON_Menu", "\u2630", {34, top, 0}, icon, kHudOrder,
              [controller] { controller->ShowMenu(true); });
    // At 124 wide, undo covers 66 to 190, tips 198 to 322 and hint 330 to 454, which leaves 8
    // units between them. A wider button needs new centres.
    ui.BUTTON_Undo = AddButton(parts.canvas, "BUTTON_Undo", UNDO_MESSAGE, {128, top, 0}, hudButton,
                               kHudOrder, [controller] { controller->UndoButton(); });
    ui.BUTTON_Tips = AddButton(parts.canvas, "BUTTON_Tips", TIPS_MESSAGE, {260, top, 0}, hudButton,
                               kHudOrder, [&table] { table.ShowMoves(); });
    // The callback is moved into the button and is empty afterwards. The button starts hidden, and
    // without a callback ui.BUTTON_Hint is not assigned here.
    if (hint) {
        ui.BUTTON_Hint = AddButton(parts.canvas, "BUTTON_Hint", HINT_MESSAGE, {392, top, 0},
                                   hudButton, kHudOrder, std::move(hint));
        ui.BUTTON_Hint->active = false;
    }
    battle.BUTTON_PlayPause = AddButton(battle.panel, "BUTTON_PlayPause", "", {-40, 0, 0}, {40, 40},
                                        kHudOrder, [&battle] { battle.SetAutoPlay(); });
    // The face is a picture, so it is set on the image the button already has, with a white tint
    // in place of the button style's colour.
    battle.BUTTON_PlayPause->image->picture = battle.SPRITE_Play;
    battle.BUTTON_PlayPause->image->tint = {1, 1, 1, 1};
    AddButton(battle.panel, "BUTTON_Step", ">|", {15, 0, 0}, {50, 40}, kHudOrder,
              [&battle] { battle.NextMove(); });
    AddButton(battle.panel, "BUTTON_BattleUndo", "<", {65, 0, 0}, {40, 40}, kHudOrder,
              [&battle] { battle.Undo(); });

    // The menu's buttons are 44 high and 52 apart, from -10 down to -166. The lowest ends at -188,
    // inside the panel's half height of 240, so there is no room for another full step below it.
    Node* menu = ui.MENU_GameEnded;
    const Vec2 wide{300, 44};
    ui.BUTTON_Pause = AddButton(menu, "BUTTON_Pause", RESUME_MESSAGE, {0, -10, 0}, wide,
                                kMenuOrder + 1, [controller] { controller->ShowMenu(false); });
    // In the pause button's place whenever the game cannot be paused.
    ui.BUTTON_CloseMenu = AddButton(menu, "BUTTON_CloseMenu", CLOSE_MESSAGE, {0, -10, 0}, wide,
                                    kMenuOrder + 1, [controller] { controller->ShowMenu(false); });
    // Shares its place with the pause button, so only one of the two should be active at a time.
    ui.BUTTON_CloseMenu->active = false;
    // Both restart buttons call Restart; only the flag differs, and true goes with the
    // same-formation message.
    AddButton(menu, "BUTTON_Restart", RESTART_MESSAGE, {0, -62, 0}, wide, kMenuOrder + 1,
              [controller] { controller->Restart(false); });
    AddButton(menu, "BUTTON_RestartSame", SAME_FORMATION_MESSAGE, {0, -114, 0}, wide,
              kMenuOrder + 1, [controller] { controller->Restart(true); });
    AddButton(menu, "BUTTON_MainMenu", MAIN_MENU_MESSAGE, {0, -166, 0}, wide, kMenuOrder + 1,
              [controller] { controller->MainMenu(false); });

    // Started once the controller and the HUD's button pointers are in place.
    ui.Start();
    // Copied to a local so that the frame callback captures the pointer itself and not `parts`, a
    // reference that may no longer be valid when frames run. The pointer is also the owner the
    // callback is registered under.
    PieceNodes* pieceNodes = parts.pieceNodes;
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(pieceNodes,
                                                [pieceNodes](float) { pieceNodes->Sync(); });
}

}  // namespace stackmate
