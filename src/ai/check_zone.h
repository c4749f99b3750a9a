#pragma once

#include <string>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// One square near a king that a piece could attack after one move: the piece on `piecePos`
// moving to `attackPos` and covering `pos` with the patterns of `tier`.
struct CheckZone {
    Vec2i pos;
    Piece* piece = nullptr;
    Vec2i attackPos;
    Vec2i piecePos;
    int tier = 0;
    bool checkmate = false;

    CheckZone() = default;
    CheckZone(Vec2i _pos, Piece* _piece, Vec2i _attackPos, Vec2i _piecePos, int _tier,
              bool _checkmate)
        : pos(_pos),
          piece(_piece),
          attackPos(_attackPos),
          piecePos(_piecePos),
          tier(_tier),
          checkmate(_checkmate) {}

    // Diagnostics: "TYPE (x, y) (piecePos) (attackPos) tier checkmate", squares counted from 1.
    std::string ToString() const;
};

}  // namespace stackmate
