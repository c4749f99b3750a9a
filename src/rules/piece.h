#pragma once

#include "rules/piece_kind.h"

namespace stackmate {

// One physical piece of a game. Pieces live for the whole game (the game controller owns them)
// and are shared by pointer by the live table, board copies, reserves and turn records.
struct Piece {
    PIECE_TYPE type = NONE;
    int owner = 0;
    // Where a piece stands is known only from the position that holds it (its tower table);
    // its picture and the picture's movement belong to the presentation.
    // A stable number of the piece within its game (pictures, logs, tests).
    int id = -1;

    // The picture index: type + 14 x owner.
    int PictureIndex() const { return static_cast<int>(type) + 14 * owner; }
};

}  // namespace stackmate
