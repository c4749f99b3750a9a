#pragma once

#include "settings/game_modes.h"
#include "settings/language.h"

namespace stackmate {

// The game modes this build plays. The menu offers every mode; choosing one that is not here
// yet shows a message saying so. A change that brings a mode turns its entry on here.
constexpr bool ModeAvailable(GAME_TYPE mode) {
    switch (mode) {
        case PRACTICE:
        case VERSUS_PLAYER:
        case VERSUS_AI:
        case AI_BATTLE:
        case REPLAY:     // replays and the save slots' continuation
        case PUZZLE:     // puzzles and custom puzzles
        case TUTORIAL:   // the guided first game
        case BUILDMODE:  // building puzzles
        case ONLINE:     // the online client
            return true;
    }
    return false;
}

}  // namespace stackmate
