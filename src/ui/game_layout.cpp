#include "ui/game_layout.h"

#include <algorithm>

#include "platform/input.h"

namespace stackmate {

using platform::Rect;
using namespace layout;

namespace {

constexpr float CANVAS_W = platform::PointerInput::kCanvasSize.x;
constexpr float CANVAS_H = platform::PointerInput::kCanvasSize.y;
constexpr float MARGIN = 12;
constexpr float GAP = 4;

// Heights of the lines at the foot: the info line and, in the phone layout, the move list
// in the last-move line's place (room for one row of turns).
constexpr float INFO_HEIGHT = 22, FOOT_LIST_HEIGHT = 44, FOOT_LIST_WIDTH = 532;
// The middle of the reserve at the foot, as the phone layout has it.
constexpr float RESERVE_MIDDLE = 156;
constexpr float TIP_BOX_WIDTH = 500, TIP_BOX_HEIGHT = 170, TIP_BOX_RISE = 120;
constexpr float DIALOG_WIDTH = 440, DIALOG_HEIGHT = 480;
constexpr float MAX_SIDE_SCALE = 1.3f;

Rect Centred(float cx, float bottom, float width, float height) {
    return {cx - width / 2, bottom, width, height};
}

// The visible canvas: the window in canvas units.
Rect ScreenRect(platform::Vec2 window) {
    const platform::Vec2 topLeft = platform::ScreenToCanvas({0, 0}, window);
    const platform::Vec2 bottomRight = platform::ScreenToCanvas(window, window);
    return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

// The foot of a column centred on `cx`, bottom up: the info line, in the phone layout the move
// list's row, side 0's name line and reserve (drawn `scale` times their size) with its sign and
// captures. Returns the top of what it placed.
float LayOutFoot(GameLayout& l, float cx, float width, float scale) {
    l.info = Centred(cx, 2, std::min(LINE_WIDTH, width), INFO_HEIGHT);
    float top = Top(l.info);
    if (l.shape == LayoutShape::Portrait) {
        l.moveList = Centred(cx, top + 2, FOOT_LIST_WIDTH, FOOT_LIST_HEIGHT);
        top = Top(l.moveList) + 4;
    }
    l.player[0] = Centred(cx, top, std::min(PLAYER_WIDTH * scale, width), PLAYER_HEIGHT * scale);
    if (l.shape == LayoutShape::Portrait) {
        l.reserve[0] =
            Centred(cx, RESERVE_MIDDLE - RESERVE_HEIGHT / 2, RESERVE_WIDTH, RESERVE_HEIGHT);
        l.captured[0] = Centred(BESIDE_WIDTH / 2 + 3, RESERVE_MIDDLE - CAPTURED_BESIDE_HEIGHT / 2,
                                BESIDE_WIDTH, CAPTURED_BESIDE_HEIGHT);
        l.turnSign[0] = Centred(CANVAS_W - BESIDE_WIDTH / 2 - 3, RESERVE_MIDDLE - SIGN_HEIGHT / 2,
                                BESIDE_WIDTH, SIGN_HEIGHT);
        return Top(l.reserve[0]);
    }
    l.reserve[0] =
        Centred(cx, Top(l.player[0]) + GAP, RESERVE_WIDTH * scale, RESERVE_HEIGHT * scale);
    const float signLeft = Right(l.reserve[0]) + GAP;
    const float signWidth = std::min(SIGN_WIDTH * scale, cx + width / 2 - signLeft);
    const float signHeight = SIGN_HEIGHT * scale;
    l.turnSign[0] = {signLeft, Centre(l.reserve[0]).y - signHeight / 2, signWidth, signHeight};
    l.captured[0] = Centred(cx, Top(l.reserve[0]) + GAP, width, CAPTURED_HEIGHT);
    return Top(l.captured[0]);
}

// The top mirrors the foot's side parts across the middle of the rectangle `height` high.
void MirrorSide(GameLayout& l, float height) {
    const auto mirrored = [height](const Rect& r) {
        return Rect{r.x, height - Top(r), r.width, r.height};
    };
    l.player[1] = mirrored(l.player[0]);
    l.reserve[1] = mirrored(l.reserve[0]);
    l.captured[1] = mirrored(l.captured[0]);
    l.turnSign[1] = mirrored(l.turnSign[0]);
}

GameLayout Portrait(const Rect& screen) {
    GameLayout l;
    l.shape = LayoutShape::Portrait;
    l.screen = screen;
    constexpr float cx = CANVAS_W / 2;
    // The board spans the canvas's width around its middle (the camera looks at its centre).
    l.board = {0, CANVAS_H / 2 - CANVAS_W / 2, CANVAS_W, CANVAS_W};
    LayOutFoot(l, cx, CANVAS_W, 1);
    // A puzzle's name and its right or wrong move take the foot's row of turns: the phone
    // layout has no other room beside the reserves (the list shows in the wide layout).
    l.moveListAlone = l.moveList;
    l.puzzleInfo = l.moveList;
    l.moveList = {Left(l.moveList), Top(l.moveList), l.moveList.width, 0};
    MirrorSide(l, CANVAS_H);
    l.toolbar = Centred(cx + 3, CANVAS_H - 8 - TOOLBAR_HEIGHT, TOOLBAR_WIDTH, TOOLBAR_HEIGHT);
    return l;
}

GameLayout Wide(const Rect& screen) {
    GameLayout l;
    l.shape = LayoutShape::Wide;
    l.screen = screen;
    // The board at full height on the left, unless the column would be narrower than its least.
    const float side =
        std::min(screen.height - 2 * MARGIN, screen.width - 3 * MARGIN - COLUMN_MIN_WIDTH);
    // In a very wide window the column stops growing and the two stand together in the middle.
    const float columnWidth = std::min(screen.width - 3 * MARGIN - side, COLUMN_MAX_WIDTH);
    const float left = Left(screen) + (screen.width - (side + MARGIN + columnWidth)) / 2;
    l.board = {left, Bottom(screen) + (screen.height - side) / 2, side, side};
    const float columnLeft = Right(l.board) + MARGIN;
    const float cx = columnLeft + columnWidth / 2;
    // The names and reserves grow with the column, up to a limit.
    l.sideScale = std::clamp(columnWidth / COLUMN_MIN_WIDTH, 1.0f, MAX_SIDE_SCALE);
    const float foot = LayOutFoot(l, cx, columnWidth, l.sideScale);
    const float toolbarHeight = TOOLBAR_HEIGHT * l.sideScale;
    l.toolbar = Centred(cx, Top(screen) - MARGIN - toolbarHeight, TOOLBAR_WIDTH * l.sideScale,
                        toolbarHeight);
    // Side 1's parts mirror side 0's below the toolbar.
    MirrorSide(l, Bottom(l.toolbar) - 10 + Bottom(l.player[0]));
    l.moveList = {columnLeft, foot + GAP, columnWidth, Bottom(l.captured[1]) - GAP - foot - GAP};
    // A puzzle's name and mistakes stand where the move list begins.
    l.puzzleInfo = Centred(cx, Top(l.moveList) - PUZZLE_HEIGHT, std::min(PUZZLE_WIDTH, columnWidth),
                           PUZZLE_HEIGHT);
    l.moveListAlone = l.moveList;
    l.moveList.height -= PUZZLE_HEIGHT + GAP;
    return l;
}

}  // namespace

bool Contains(const Rect& outer, const Rect& inner) {
    constexpr float EPS = 0.01f;
    return Left(inner) >= Left(outer) - EPS && Right(inner) <= Right(outer) + EPS &&
           Bottom(inner) >= Bottom(outer) - EPS && Top(inner) <= Top(outer) + EPS;
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float EPS = 0.01f;
    return Left(a) < Right(b) - EPS && Left(b) < Right(a) - EPS && Bottom(a) < Top(b) - EPS &&
           Bottom(b) < Top(a) - EPS;
}

std::vector<GameLayout::Named> GameLayout::Parts() const {
    std::vector<Named> parts;
    const auto add = [&parts](std::string name, const Rect& rect) {
        if (!Empty(rect)) parts.push_back({std::move(name), rect});
    };
    add("board", board);
    for (int side = 0; side < 2; ++side) {
        const std::string s = std::to_string(side);
        add("player" + s, player[side]);
        add("reserve" + s, reserve[side]);
        add("captured" + s, captured[side]);
        add("turnSign" + s, turnSign[side]);
    }
    add("moveList", moveList);
    add("toolbar", toolbar);
    add("info", info);
    return parts;
}

GameLayout LayOutGame(platform::Vec2 window) {
    const Rect screen = ScreenRect(window);
    // Wider than tall, the board goes to the left, unless the column beside it would leave it
    // smaller than the phone layout's (a window barely wider than tall).
    const bool wide =
        window.x > window.y && screen.width - 3 * MARGIN - COLUMN_MIN_WIDTH >= CANVAS_W;
    GameLayout l = wide ? Wide(screen) : Portrait(screen);
    const platform::Vec3 middle = Centre(screen);
    l.dialog = Centred(middle.x, middle.y - DIALOG_HEIGHT / 2, DIALOG_WIDTH, DIALOG_HEIGHT);
    // Over the board's foot, kept inside the window where the board is narrower than the box.
    const float tipLeft = std::clamp(Centre(l.board).x - TIP_BOX_WIDTH / 2, Left(screen),
                                     std::max(Left(screen), Right(screen) - TIP_BOX_WIDTH));
    l.tipBox = {tipLeft, Bottom(l.board) + TIP_BOX_RISE - TIP_BOX_HEIGHT / 2, TIP_BOX_WIDTH,
                TIP_BOX_HEIGHT};
    return l;
}

}  // namespace stackmate
