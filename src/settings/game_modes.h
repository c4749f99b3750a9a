#pragma once

// The formats, the game's state and its mode are the rules' vocabulary; the game flow adds
// how a game ends and how it is viewed.
#include "rules/formats_and_modes.h"

namespace stackmate {

// Why a game ended (REPETITION stands for every draw). CONCEDE: the opponent gave up, told to
// the winner; RESIGNED: a side gave up, told to the other who see it (the loser, a watcher).
enum GAME_ENDED : int {
    MATE = 0,
    REPETITION = 1,
    OUT_OF_TIME = 2,
    LEAVE = 3,
    CONCEDE = 4,
    RESIGNED = 5
};

// The finer cause of a draw (a REPETITION end): the same moves repeated, no legal move without
// being in check, or too little material on both sides to mate.
enum class DrawCause { Repetition, NoMoves, BareMaterial, Agreement };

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
        case RESIGNED:
            return "RESIGNED";
    }
    return "NONE";
}

// How a two-person game on one device is viewed.
enum VIEW_TYPE : int { NORMAL = 0, SWITCH_PIECE = 1, MIRROR = 2, SWITCH_CAMERA = 3 };

}  // namespace stackmate
