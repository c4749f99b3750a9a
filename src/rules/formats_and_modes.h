#pragma once

namespace stackmate {

// The rule formats: the standard rules, the 8 by 8 variant with its fixed formation, and the
// revised move patterns and rules.
enum RULES_FORMAT : int { STANDARD_FORMAT = 0, SMALL_BOARD_FORMAT = 1, REVISED_FORMAT = 2 };

// The board sides: 9 by 9, and 8 by 8 in the small-board format.
inline constexpr int STANDARD_TILES = 9;
inline constexpr int SMALL_BOARD_TILES = 8;

// The board side a format is played on.
constexpr int FormatTiles(int format) {
    return format == SMALL_BOARD_FORMAT ? SMALL_BOARD_TILES : STANDARD_TILES;
}

// The state of a game; the live rules consult it.
enum GAME_STATE : int { PLACE_KINGS = 0, PLACE_PIECES = 1, FREE_MOVES = 2, ENDED = 3 };

// The mode of a game; the value GameSettings.gamemode carries into the game scene. The live
// rules consult it (practice, build mode and the tutorial place and move by their own rules).
enum GAME_TYPE : int {
    PRACTICE = 0,
    VERSUS_PLAYER = 1,
    VERSUS_AI = 2,
    REPLAY = 3,
    ONLINE = 4,
    PUZZLE = 5,
    TUTORIAL = 6,
    BUILDMODE = 7,
    AI_BATTLE = 8,
};

}  // namespace stackmate
