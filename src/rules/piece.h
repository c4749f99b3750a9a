#pragma once

#include "platform/math.h"
#include "rules/piece_kind.h"

namespace stackmate {

// One physical piece of a game. Pieces live for the whole game (the game controller owns them)
// and are shared by pointer by the live table, board copies, reserves and turn records.
struct Piece {
    PIECE_TYPE type = NONE;
    int owner = 0;
    // Where the piece's picture stands: x and y its square, z its tier. The live table reads a
    // piece's square and tier from here; board copies keep their own tower tables instead.
    platform::Vec3 position;
    // A stable number of the piece within its game (pictures, logs, tests).
    int id = -1;

    // The picture index: type + 14 x owner.
    int PictureIndex() const { return static_cast<int>(type) + 14 * owner; }
};

}  // namespace stackmate
