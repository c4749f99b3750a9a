/*
 * Builds the appearance screen in code: a sample board in world space and, below it, controls in
 * canvas space, both feeding one Customise controller. The builders hand their nodes to the
 * controller through its public fields, and the controls call back into it by reference. Its Start
 * runs last, because it reads those fields to wire the groups and show the stored choices. Sample
 * markers are created with an empty style and get their looks from the controller's handlers.
 */
#include "ui/customise_scene.h"

#include <string>
#include <vector>

#include "platform/pictures.h"
#include "rules/vec.h"
#include "scene/board_space.h"
#include "scene/looks.h"
#include "scene/markers.h"
#include "settings/language.h"
#include "ui/customise.h"
#include "ui/menu_controls.h"
#include "ui/piece_pictures.h"
#include "widgets/radio_button.h"
#include "widgets/scroll_area.h"
#include "widgets/select_button.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float CX = style::CANVAS_WIDTH / 2;
constexpr int BOARD_SQUARES = 9;
// The canvas has 60 units per board square (9 squares across 540); the board's centre stands
// this high on the canvas, over the controls.
constexpr float UNITS_PER_SQUARE = style::CANVAS_WIDTH / BOARD_SQUARES;
constexpr float BOARD_CENTRE_Y = 560;
// Heights on the canvas, from the top row down. The board spans 540 units around 560, so its lower
// edge is at 290 and these rows have to stay below that.
constexpr float CATEGORY_Y = 252, OPTIONS_Y = 184, CHOSEN_Y = 136, SAVE_Y = 80;
constexpr float OPTION_SIZE = 56;
// What remains of the content width once an arrow and a gap are taken off each side.
constexpr float SCROLL_WIDTH = style::CONTENT_WIDTH - 2 * (style::ARROW_SIZE + style::GAP);
constexpr int CONTROLS_ORDER = 100;
constexpr platform::Color LIGHT_SQUARE{0.93f, 0.85f, 0.69f, 1};

// Draw order on the sample board, as in the game: markers under the pieces, pieces by tier,
// markers over the pieces.
constexpr int UNDER_ORDER = 10, PIECE_ORDER = 20, OVER_ORDER = 60;

// Entries that share a square form a tower, with tier 0 at the bottom.
struct SamplePiece {
    Vec2i square;
    int tier;
    int type;
    int owner;
};
// A few pieces of each side, a tower of two, a piece to capture and one in danger.
constexpr SamplePiece SAMPLE[] = {
    {{0, 4}, 0, 0, 0}, {{1, 1}, 0, 7, 0},  {{1, 7}, 0, 9, 0}, {{2, 2}, 0, 1, 0},  {{2, 6}, 0, 1, 0},
    {{3, 4}, 0, 1, 0}, {{3, 4}, 1, 10, 0}, {{8, 4}, 0, 0, 1}, {{7, 2}, 0, 12, 1}, {{6, 3}, 0, 1, 1},
    {{6, 5}, 0, 1, 1}, {{5, 6}, 0, 3, 1},  {{5, 2}, 0, 1, 1}, {{5, 2}, 1, 4, 1},
};
// The square of the tower whose upper piece is the selected one; it has to match SAMPLE.
constexpr Vec2i SELECTED{3, 4};
// The selected piece's targets: empty squares, a capture and a stack on its own pawn.
struct SampleTarget {
    Vec2i square;
    MarkerTarget target;
};
// These have to agree with SAMPLE: (5, 6) holds a piece of owner 1, hence the capture, and (2, 6)
// one of owner 0, hence the stack. The other four squares are empty there.
constexpr SampleTarget TARGETS[] = {{{4, 4}, MarkerTarget::Empty},   {{4, 3}, MarkerTarget::Empty},
                                    {{4, 5}, MarkerTarget::Empty},   {{3, 5}, MarkerTarget::Empty},
                                    {{5, 6}, MarkerTarget::Capture}, {{2, 6}, MarkerTarget::Stack}};
// From and to: (7, 5) is empty in SAMPLE and (6, 5) holds the piece that arrived.
constexpr Vec2i LAST_MOVE[] = {{7, 5}, {6, 5}};
constexpr Vec2i ATTACKED[] = {{2, 2}};

// The categories' names, in the selector's order.
const std::vector<int> CATEGORY_MESSAGES = {Language::BOARD,           Language::PIECES,
                                            Language::MARKER_SELECTED, Language::MARKER_LAST_MOVE,
                                            Language::MARKER_MOVES,    Language::MARKER_DANGER};

void BuildSampleBoard(Node* world, Customise& c) {
    Node* board = world->AddChild("table");
    board->image.emplace();
    board->image->picture = BoardPictureId(0, BOARD_SQUARES);
    board->localPosition = BoardToWorld({4.5f, 4.5f, 0});
    board->localScale = {BOARD_SQUARES, BOARD_SQUARES, 1};
    c.table = board;
    c.tiles = BOARD_SQUARES;

    c.pieces = world->AddChild("pieces");
    for (const SamplePiece& p : SAMPLE) {
        // With 14 types, type 3 of owner 1 gets 3 + 14 = 17. The node is named after this number
        // because CustomisePiece reads it back to change the set.
        const int index = p.type + GetPiecesTypes() * p.owner;
        Node* piece = c.pieces->AddChild(std::to_string(index));
        piece->image.emplace();
        piece->image->picture = PiecePictureId(1, index);
        piece->image->size = {0.8f, 0.8f};
        piece->localPosition = BoardToWorld(DrawnPosition(p.square, p.tier, false));
        // Each tier adds 10, so tiers 0 to 3 (20 to 50) stay below the markers at 60. A piece on
        // tier 1 is drawn at 30 and scaled to 0.88.
        piece->sortingOrder = PIECE_ORDER + 10 * p.tier;
        const float scale = 1.0f - 0.12f * static_cast<float>(p.tier);
        piece->localScale = {scale, scale, 1};
    }

    Node* select = CreateMarker(world, "MARKER_Selected", {}, OVER_ORDER);
    PlaceMarker(select, SELECTED);
    c.MARKER_Selected = {select};
    // The bound is the length of LAST_MOVE and has to change with it.
    for (size_t i = 0; i < 2; ++i) {
        Node* marker = CreateMarker(world, "MARKER_LastMove" + std::to_string(i), {}, UNDER_ORDER);
        PlaceMarker(marker, LAST_MOVE[i]);
        c.MARKER_LastMove.push_back(marker);
    }
    c.MARKER_Move = world->AddChild("MARKER_Move");
    // Marker and target are added in the same pass, so the index of a child in MARKER_Move is also
    // its index in moveTargets.
    for (const SampleTarget& t : TARGETS) {
        PlaceMarker(CreateMarker(c.MARKER_Move, "marker", {}, OVER_ORDER), t.square);
        c.moveTargets.push_back(t.target);
    }
    c.MARKER_Attacked = world->AddChild("MARKER_Attacked");
    // One above the last move's markers, so a square with both shows the danger mark on top, still
    // under the pieces.
    for (Vec2i square : ATTACKED)
        PlaceMarker(CreateMarker(c.MARKER_Attacked, "marker", {}, UNDER_ORDER + 1), square);
}

// The picture that stands for option `n` of a category in its row.
void OptionThumbnail(Node* thumb, int category, int n) {
    thumb->image.emplace();
    thumb->image->size = {OPTION_SIZE - 10, OPTION_SIZE - 10};
    if (category == Customise::TABLE) {
        // The same look with 2 squares to a side instead of the sample's 9.
        thumb->image->picture = BoardPictureId(n, 2);
        return;
    }
    if (category == Customise::PIECE_SKIN) {
        // Options count from 0 and piece sets from 1, so option 0 shows set 1.
        thumb->image->picture = PiecePictureId(n + 1, 0);
        return;
    }
    // Indexed from MARKER_SELECTED, so it follows the marker categories' order: MARKER_MOVE is 4 -
    // 2 = 2, which gives Move.
    static constexpr MarkerKind KINDS[] = {MarkerKind::Select, MarkerKind::LastMove,
                                           MarkerKind::Move, MarkerKind::Attacked};
    // A marker drawn on a light square with a piece, as on the board.
    thumb->image->tint = LIGHT_SQUARE;
    Node* piece = thumb->AddChild("piece");
    piece->image.emplace();
    piece->image->picture = PiecePictureId(1, 1);
    piece->image->size = {(OPTION_SIZE - 10) * 0.8f, (OPTION_SIZE - 10) * 0.8f};
    MarkerStyle look;
    FindMarkerLook(KINDS[category - Customise::MARKER_SELECTED], n, look);
    // A move look shows its mark on an empty square beside the piece's capture mark.
    const bool target = category == Customise::MARKER_MOVE;
    Node* marker = thumb->AddChild("marker");
    marker->image.emplace();
    // Since the thumbnail holds a piece, a move look is shown by its capture mark rather than the
    // one for empty squares.
    marker->image->picture = target ? look.capturePicture : look.picture;
    marker->image->tint = target ? look.captureTint : look.tint;
    marker->image->size = {(OPTION_SIZE - 10) * look.size, (OPTION_SIZE - 10) * look.size};
    // Drawn under the piece, as on the board, unless it is drawn over pieces there.
    const bool over = category == Customise::MARKER_SELECTED || target;
    // The piece was added first, at index 0. Moving the marker to 0 puts it before the piece and
    // so beneath it, while 1 keeps it on top.
    marker->SetSiblingIndex(over ? 1 : 0);
}

// Decides how many swatches a row gets. The controller counts the row's children instead, so both
// agree as long as a row holds only options.
int OptionCount(int category) {
    switch (category) {
        case Customise::TABLE:
            return BOARD_LOOKS;
        case Customise::PIECE_SKIN:
            return RegisteredPieceSets();
        case Customise::MARKER_SELECTED:
            return MarkerLookCount(MarkerKind::Select);
        case Customise::MARKER_LASTMOVE:
            return MarkerLookCount(MarkerKind::LastMove);
        case Customise::MARKER_MOVE:
            return MarkerLookCount(MarkerKind::Move);
        default:
            return MarkerLookCount(MarkerKind::Attacked);
    }
}

// One category's row of options: each a square swatch, the chosen one full size and framed.
RadioButton& BuildOptionRow(Node* parent, Customise& c, int category) {
    // The row is both the group's node and the parent of the swatches, which is how the group
    // finds its options.
    Node* row = parent->AddChild("CUSTOMISE_Object" + std::to_string(category));
    RadioButton& radio = row->Attach<RadioButton>();
    radio.node = row;
    radio.changeColor = true;
    radio.activeColor = style::ACCENT;
    radio.inactiveColor = style::ROW;
    for (int n = 0; n < OptionCount(category); ++n) {
        Node* option = row->AddChild("option" + std::to_string(n));
        option->image.emplace();
        option->image->size = {OPTION_SIZE, OPTION_SIZE};
        option->pointer.emplace();
        option->pointer->size = {OPTION_SIZE, OPTION_SIZE};
        // The group sees each pointer event, but only a click chooses. The choice goes to the
        // controller's active group, so it relies on the clicked row being the one on show. The
        // option number is copied, while the controller and the group are held by reference and
        // must outlive this node.
        option->pointer->onEvent = [&c, &radio, n](const platform::PointerEvent& e) {
            radio.ShowPointer(n, e);
            if (e.kind == platform::PointerEventKind::Click) c.CUSTOMISE_SetOption(n);
        };
        OptionThumbnail(option->AddChild("thumb"), category, n);
    }
    // Rows start hidden, and SetOptions shows the one for the selected category.
    row->active = false;
    c.CUSTOMISE_Object[category] = row;
    return radio;
}

void BuildControls(Node* canvas, Customise& c) {
    menu::Text(canvas, Language::APPEARANCE, "title", {CX, menu::TITLE_Y, 0},
               {style::CONTENT_WIDTH - 200, 60}, style::HEADING, style::TEXT,
               platform::TextAlign::Center);
    menu::Button(canvas, "BUTTON_Back", Language::BACK, style::MARGIN + 50, menu::TITLE_Y,
                 {100, 48}, style::SECONDARY, [&c] { c.Leave(); });

    // The category selector "<  category  >".
    Node* selector = style::Box(canvas, "SELECT_Object", {CX, CATEGORY_Y, 0},
                                {style::CONTENT_WIDTH, style::ROW_HEIGHT}, style::ROW);
    Node* value = style::Label(selector, "value", "", {}, {style::CONTENT_WIDTH - 140, 48},
                               style::BODY, style::ACCENT);
    SelectButton& select = selector->Attach<SelectButton>();
    select.text = value;
    // The selector's index is also the category passed to SetOptions, so these names must keep the
    // enum's order.
    select.msgid = CATEGORY_MESSAGES;
    c.SELECT_Object = &select;
    // Measured from the selector's centre to the arrow's, leaving 4 units between the arrow and
    // the edge.
    const float arrowX = style::CONTENT_WIDTH / 2 - style::ARROW_SIZE / 2 - 4;
    const Vec2 arrow{style::ARROW_SIZE, style::ARROW_SIZE - 6};
    style::Button(selector, "left", "<", {-arrowX, 0, 0}, arrow, style::SECONDARY,
                  [&select] { select.NextOption(-1); });
    style::Button(selector, "right", ">", {arrowX, 0, 0}, arrow, style::SECONDARY,
                  [&select] { select.NextOption(1); });

    // The options of the category on show, with arrows that step through them.
    Node* scroll = canvas->AddChild("scrollRect");
    scroll->localPosition = {CX, OPTIONS_Y, 0};
    ScrollArea& area = scroll->Attach<ScrollArea>();
    area.node = scroll;
    area.width = SCROLL_WIDTH;
    // At 65 units apart, swatches of 56 leave gaps of 9. Start divides the area's width by the
    // same constant to learn how many options fit.
    area.spacing = Customise::OPTION_WIDTH;
    c.scrollRect = &area;
    const float stepX = style::CONTENT_WIDTH / 2 - style::ARROW_SIZE / 2;
    style::Button(canvas, "BUTTON_Previous", "<", {CX - stepX, OPTIONS_Y, 0},
                  {style::ARROW_SIZE, style::ARROW_SIZE}, style::SECONDARY,
                  [&c] { c.CUSTOMISE_NextOption(-1); });
    style::Button(canvas, "BUTTON_Next", ">", {CX + stepX, OPTIONS_Y, 0},
                  {style::ARROW_SIZE, style::ARROW_SIZE}, style::SECONDARY,
                  [&c] { c.CUSTOMISE_NextOption(1); });
    // The rows are children of the scroll area, which takes one of them as its content at a time.
    c.RADIO_Table = &BuildOptionRow(scroll, c, Customise::TABLE);
    c.RADIO_PieceSkin = &BuildOptionRow(scroll, c, Customise::PIECE_SKIN);
    c.RADIO_MARKER_Selected = &BuildOptionRow(scroll, c, Customise::MARKER_SELECTED);
    c.RADIO_MARKER_LastMove = &BuildOptionRow(scroll, c, Customise::MARKER_LASTMOVE);
    c.RADIO_MARKER_Move = &BuildOptionRow(scroll, c, Customise::MARKER_MOVE);
    c.RADIO_MARKER_Attacked = &BuildOptionRow(scroll, c, Customise::MARKER_ATTACKED);

    c.CUSTOMISE_SelectedElement =
        style::Label(canvas, "CUSTOMISE_SelectedElement", "", {CX, CHOSEN_Y, 0}, {200, 30},
                     style::SMALL, style::MUTED);
    menu::Button(canvas, "BUTTON_Save", Language::SAVE, CX, SAVE_Y, {style::CONTENT_WIDTH, 64},
                 style::PRIMARY, [&c] { c.SaveChanges(true); });
}

}  // namespace

Customise* BuildCustomiseScene(platform::Scene& scene) {
    EnsureGamePictures();
    // The board at the top, the camera showing the canvas's height as the game does.
    scene.camera.orthographicSize = 4.5f * style::CANVAS_HEIGHT / style::CANVAS_WIDTH;
    // Lowering the camera raises the board on the screen. With a canvas 960 high, the board's
    // centre is 560 - 480 = 80 units above the middle, or 1.33 squares, so the camera stands at
    // 4.5 - 1.33 = 3.17.
    scene.camera.position = {
        4.5f, 4.5f - (BOARD_CENTRE_Y - style::CANVAS_HEIGHT / 2) / UNITS_PER_SQUARE, 0};
    scene.camera.rotation = 0;

    Node* world = scene.root.AddChild("World");
    world->space = platform::Space::World;
    Node* canvas = scene.root.AddChild("Canvas");
    canvas->space = platform::Space::Screen;
    Customise& c = canvas->AddChild("Customise")->Attach<Customise>();
    c.camera = &scene.camera;
    c.TEXTURE_MARKER_selected = SELECT_MARKER_PICTURE;
    BuildSampleBoard(world, c);
    BuildControls(canvas, c);
    // The controls' order of 100 is above the highest on the sample board, 60.
    style::Layer(canvas, CONTROLS_ORDER);
    // Called by hand once both builders have filled in the controller; any earlier and it would
    // find null groups and skip them.
    c.Start();
    return &c;
}

void RegisterCustomiseScene(platform::SceneLoader& loader) {
    // The returned pointer can be dropped, as the controller is attached to a node of the scene.
    loader.Register(CUSTOMISE_SCENE, [](platform::Scene& scene) { BuildCustomiseScene(scene); });
}

}  // namespace stackmate
