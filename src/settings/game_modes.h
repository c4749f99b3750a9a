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

// The state of a game.
enum GAME_STATE : int { PLACE_KINGS = 0, PLACE_PIECES = 1, FREE_MOVES = 2, ENDED = 3 };

// The mode of a game; the value GameSettings.gamemode carries into the game scene.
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

// Why a game ended (REPETITION stands for every draw).
enum GAME_ENDED : int { MATE = 0, REPETITION = 1, OUT_OF_TIME = 2, LEAVE = 3, CONCEDE = 4 };

// The finer cause of a draw (a REPETITION end): the same moves repeated, no legal move without
// being in check, or too little material on both sides to mate.
enum class DrawCause { Repetition, NoMoves, BareMaterial };

// The reason's name as the command-line tools print it.
constexpr const char* GameEndedName(GAME_ENDED reason) {
    switch (reason) {
        case MATE:
            return "MATE";
        case REPETITION:
            return "REPETITION";
        case OUT_OF_TIME:
            return "OUT_OF_TIME";
        case LEAVE:
            return "LEAVE";
        case CONCEDE:
            return "CONCEDE";
    }
    return "NONE";
}

// How a two-person game on one device is viewed.
enum VIEW_TYPE : int { NORMAL = 0, SWITCH_PIECE = 1, MIRROR = 2, SWITCH_CAMERA = 3 };

}  // namespace stackmate
