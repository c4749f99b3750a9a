#pragma once

#include <array>
#include <vector>

#include "rules/live/live_position.h"
#include "rules/piece.h"
#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {

// The state of one game as one value: the live position (table, counts, kings, phase and
// side to move), both reserves, the four containers, the turns, the starting formations and
// the clocks. The controller keeps it and changes it only through its operations.
struct GameState {
    LivePosition live;
    std::array<UnassignedPieces, 2> reserves;
    // Every piece is in exactly one of the four containers (or on its way to the board).
    std::vector<Piece*> board, captured, unplaced, promoted;
    std::vector<PlayerTurns> turns;  // newest at the back
    std::array<std::vector<PlayerTurns>, 2> startingFormation;
    std::array<float, 2> clocks{};  // each side's game clock, seconds left
    float onlineMoveClock = 0;      // seconds left for the online move
};

}  // namespace stackmate
