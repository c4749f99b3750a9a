#pragma once

#include <string>

#include "rules/player_turns.h"
#include "rules/vec.h"

namespace stackmate {

// Message numbers of the move notation.
inline constexpr int MESSAGE_NEW_PIECE_NOTATION = 99;
inline constexpr int MESSAGE_MOVE_NOTATION = 100;
inline constexpr int MESSAGE_CAPTURE_NOTATION = 101;

// The one-line notation of a turn record for the move log, through the message table
// (messages 99, 100, 101).
std::string Move2String(const PlayerTurns& turn);

// The notation of a turn of `type` by the piece of picture index `picture` (kind + 14 x owner)
// from `from` (a drop's square) to `to`, taking the piece of `capturedPicture` in a capture.
// A plain move's text ends without the blank that message 100 receives in place of a capture.
// A piece on its square and tier as the notation writes it: its picture, the square, a slash and
// the tier counted from 1 ("<sprite=7> C4/1").
std::string PieceNotation(long long picture, Vec3i cell);

std::string TurnNotation(TURN_TYPE type, long long picture, Vec3i from, Vec3i to,
                         long long capturedPicture);

}  // namespace stackmate
