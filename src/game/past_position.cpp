/*
 * Works backwards from the present cells through the recorded turns, undoing one at a time on its
 * own copy of the list. Pieces are matched by pointer alone.
 */
#include "game/past_position.h"

#include <algorithm>

namespace stackmate {

namespace {

void Remove(std::vector<PieceCell>& cells, const Piece* piece) {
    std::erase_if(cells, [piece](const PieceCell& c) { return c.piece == piece; });
}

void Place(std::vector<PieceCell>& cells, const Piece* piece, Vec3i cell) {
    Remove(cells, piece);
    cells.push_back({piece, cell});
}

}  // namespace

std::vector<PieceCell> PastCells(std::vector<PieceCell> now, const std::vector<PlayerTurns>& turns,
                                 size_t ply) {
    // With 5 turns and ply 3, turns[4] and then turns[3] are undone; a ply of 5 or more undoes
    // nothing.
    for (size_t i = turns.size(); i > std::min(ply, turns.size()); --i) {
        const PlayerTurns& turn = turns[i - 1];
        if (turn.type == NEW_PIECE) {
            Remove(now, turn.piece);
            continue;
        }
        if (turn.promoted != nullptr) Remove(now, turn.promoted);
        Place(now, turn.piece, turn.originalPos);
        if (turn.type == CAPTURE && turn.otherPiece != nullptr)
            Place(now, turn.otherPiece, turn.destinationPos);
    }
    return now;
}

}  // namespace stackmate
