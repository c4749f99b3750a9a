#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// How many recent turns the computer players are given.
inline constexpr size_t RECENT_TURNS = 16;

enum TURN_TYPE : int {
    NEW_PIECE = 0,  // a piece is placed or dropped from the reserve
    MOVE = 1,       // a piece moves to an empty square or onto an own tower
    CAPTURE = 2,    // a piece moves onto an enemy top piece and takes its place
};

// The record of one turn of a game.
struct PlayerTurns {
    TURN_TYPE type = NEW_PIECE;
    Piece* piece = nullptr;
    // MOVE/CAPTURE: where the piece stood; NEW_PIECE: where it was placed.
    Vec3i originalPos;
    // MOVE/CAPTURE: where it went (the captured piece's tier, or the tier on top of an own
    // tower); NEW_PIECE: (0, 0, 0).
    Vec3i destinationPos;
    Piece* otherPiece = nullptr;  // CAPTURE: the captured piece
    float time = 0;               // the mover's remaining clock after the turn, when clocks run
    Piece* promoted = nullptr;    // the promoted pawn that replaced the pawn in this turn
    // What the game's list of turns marks: a placement of the placement phase (numbered apart
    // from the free turns) and a turn that left the other side in check.
    bool placement = false;
    bool check = false;

    PlayerTurns() = default;
    PlayerTurns(TURN_TYPE type, Piece* piece, Vec3i originalPos, Vec3i destinationPos,
                Piece* otherPiece, Piece* promoted)
        : type(type),
          piece(piece),
          originalPos(originalPos),
          destinationPos(destinationPos),
          otherPiece(otherPiece),
          promoted(promoted) {}

    void SetTimer(float t) { time = t; }
};

// The turn's one-line notation for the move log, Move2String, is written through the message
// table: settings/turn_notation.h.

// A square as the notation writes it: the file letter and the rank number ("B3" is x 2, y 1).
std::string SquareName(Vec2i square);

// The turn `back` turns before the newest of a history kept newest at the back (0: the newest).
inline const PlayerTurns& Recent(const std::vector<PlayerTurns>& turns, size_t back) {
    return turns[turns.size() - 1 - back];
}

}  // namespace stackmate
