#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math.h"

namespace stackmate {

// Where the game scene's parts stand, in canvas units (origin bottom-left, y up; the canvas is
// fitted into the window by its reference size, so a wide window shows canvas units left and
// right of 0..540). A pure function of the window size: a tall window keeps the phone layout
// (the board across the middle, each side's reserve and name above and below it); a window
// wider than tall has the board on the left at full height and the players, clocks, reserves,
// captured pieces and move list in a column on the right, unless it is so nearly square that
// the board beside the column would be smaller than in the phone layout.
enum class LayoutShape { Portrait, Wide };

struct GameLayout {
    LayoutShape shape = LayoutShape::Portrait;
    platform::Rect screen;  // the whole window
    platform::Rect board;   // the squares (the coordinates are drawn inside them)
    // Per side (0 = the side at the bottom): name, piece counter, clock and turn marker; the
    // reserve's two rows of slots; the captured pieces; the "your move" sign.
    std::array<platform::Rect, 2> player, reserve, captured, turnSign;
    // The toolbar, name panels, reserves, captures, signs and move list are drawn this many
    // times their reference size.
    float sideScale = 1;
    // The turns, newest last (its newest row is the last move, where a last-move line stood);
    // `moveListAlone` is its area in a game without a puzzle's line (the two together; in the
    // phone layout the puzzle's line takes the whole row and `moveList` has no height).
    platform::Rect moveList, moveListAlone;
    // The row of the menu, undo, tips and hint buttons; a mode's own controls (battle, replay,
    // build mode) take the places of undo, tips and hint in it.
    platform::Rect toolbar;
    platform::Rect info;
    // The puzzle's name and right-or-wrong-move line (drawn smaller where it is lower than
    // PUZZLE_HEIGHT), and the tutorial's tip box (over the board's foot).
    platform::Rect puzzleInfo, tipBox;
    // Menus and dialogs open over everything, centred here.
    platform::Rect dialog;

    struct Named {
        std::string name;
        platform::Rect rect;
    };
    // The parts shown side by side (not the dialogs nor the tip box, which open over them), by
    // name; empty parts are left out.
    std::vector<Named> Parts() const;
};

// The layout of a window of `window` pixels (any positive size).
GameLayout LayOutGame(platform::Vec2 window);

// The reference sizes both layouts are made of, in canvas units.
namespace layout {
inline constexpr float PLAYER_WIDTH = 512, PLAYER_HEIGHT = 26;
// Two rows of six slots 62 apart, each slot's count reaching beyond its lower right corner.
inline constexpr float RESERVE_WIDTH = 380, RESERVE_HEIGHT = 106;
inline constexpr float TOOLBAR_WIDTH = 526, TOOLBAR_HEIGHT = 40;
inline constexpr float LINE_WIDTH = 520;
inline constexpr float CAPTURED_HEIGHT = 36;
// A puzzle's name line over its right-or-wrong-move line.
inline constexpr float PUZZLE_WIDTH = 500, PUZZLE_HEIGHT = 58;
// Beside a reserve in the phone layout: the captures on its left, the sign on its right.
inline constexpr float BESIDE_WIDTH = 76, CAPTURED_BESIDE_HEIGHT = 104, SIGN_HEIGHT = 60;
inline constexpr float SIGN_WIDTH = 84;
// The narrowest right-hand column of the wide layout: the toolbar's width and its margins.
inline constexpr float COLUMN_MIN_WIDTH = 560;
// The widest it grows: beyond it the board and the column stand together in the middle.
inline constexpr float COLUMN_MAX_WIDTH = 800;
}  // namespace layout

inline float Left(const platform::Rect& r) {
    return r.x;
}
inline float Right(const platform::Rect& r) {
    return r.x + r.width;
}
inline float Bottom(const platform::Rect& r) {
    return r.y;
}
inline float Top(const platform::Rect& r) {
    return r.y + r.height;
}
inline platform::Vec3 Centre(const platform::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2, 0};
}
inline bool Empty(const platform::Rect& r) {
    return !(r.width > 0) || !(r.height > 0);
}
// Whether `inner` lies within `outer` (touching edges allowed).
bool Contains(const platform::Rect& outer, const platform::Rect& inner);
// Whether two rectangles share more than an edge.
bool Overlap(const platform::Rect& a, const platform::Rect& b);

}  // namespace stackmate
