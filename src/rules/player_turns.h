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

// Message numbers of the move notation.
inline constexpr int MESSAGE_NEW_PIECE_NOTATION = 99;
inline constexpr int MESSAGE_MOVE_NOTATION = 100;
inline constexpr int MESSAGE_CAPTURE_NOTATION = 101;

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

    // The one-line notation of the turn through the message table (messages 99, 100, 101).
    std::string Move2String() const;
};

// The notation of a turn of `type` by the piece of picture index `picture` (kind + 14 x owner)
// from `from` (a drop's square) to `to`, taking the piece of `capturedPicture` in a capture.
// A plain move's text ends without the blank that message 100 receives in place of a capture.
std::string TurnNotation(TURN_TYPE type, long long picture, Vec3i from, Vec3i to,
                         long long capturedPicture);

// A square as the notation writes it: the file letter and the rank number ("B3" is x 2, y 1).
std::string SquareName(Vec2i square);

// The turn `back` turns before the newest of a history kept newest at the back (0: the newest).
inline const PlayerTurns& Recent(const std::vector<PlayerTurns>& turns, size_t back) {
    return turns[turns.size() - 1 - back];
}

}  // namespace stackmate
