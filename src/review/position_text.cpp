/*
 * Builds a PositionFile from a live board, both reserves, the side to move and the rule format,
 * taking each piece's type, owner and square rather than its pointer.
 */
#include "review/position_text.h"

#include "game/puzzle_file.h"
#include "rules/rules_constants.h"

namespace stackmate {

PositionFile PositionFileOf(const Board& board, const std::array<UnassignedPieces, 2>& reserves,
                            int side, int format) {
    PositionFile file;
    file.side = side;
    file.mode = PuzzleFile::FREE_GAME;
    file.format = format;
    // Counts are stored from index 0: kind PAWN lands in slot 0, PAWN + 1 in slot 1.
    for (int owner = 0; owner < 2; ++owner)
        for (int kind = PAWN; kind < RESERVE_KINDS; ++kind)
            file.reserveKeep[owner][kind - PAWN] = reserves[owner].PiecesLeft(kind);
    for (int tier = 0; tier < TOWER_TIERS; ++tier)
        for (int x = 0; x < board.tiles; ++x)
            for (int y = 0; y < board.tiles; ++y)
                if (const Piece* p = board.table[x][y][tier])
                    file.pieces.push_back({0, p->type, p->owner, x, y, tier});
    return file;
}

}  // namespace stackmate
