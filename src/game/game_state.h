#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/live/live_position.h"
#include "rules/piece.h"
#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"
#include "settings/game_modes.h"

namespace stackmate {

// The state of one game as one value: the live position (table, counts, kings, phase and
// side to move), both reserves, the four containers, the turns, the starting formations, the
// clocks and the turn cycle's own marks. The controller keeps it and changes it only through
// its operations.
struct GameState {
    LivePosition live;
    std::array<UnassignedPieces, 2> unassignedPieces;  // the reserves
    // Every piece is in exactly one of the four containers (or on its way to the board): on
    // the board, unplaced (in a reserve), captured (out of the game), the spare promoted pawns.
    std::vector<Piece*> pieces, capturedPieces, unplacedPieces, promotedPieces;
    std::vector<PlayerTurns> playerTurns;  // newest at the back
    std::array<std::vector<PlayerTurns>, 2> startingFormation;
    std::array<float, 2> timers{};   // each side's game clock, seconds left
    float MULTIPLAYER_timeLeft = 0;  // seconds left for the online move
    // The side to move's movable pieces, as of the newest hand-over.
    std::vector<Piece*> movablePieces;
    bool isPieceMoving = false;  // a move is being applied or animated
    // The placement has just ended: player 0, who placed last, makes the first move.
    bool stateTransition = false;
    // Why the game ended; set first thing at the end, none while the game runs.
    std::optional<GAME_ENDED> endReason;
    // The cause of a draw the rules found (none for another end, or a draw the server declared).
    std::optional<DrawCause> drawCause;
    bool hadEnded = false;  // this game has ended once (an undo may have reopened it)
};

}  // namespace stackmate
