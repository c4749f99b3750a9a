#include "review/position_text.h"

#include "game/puzzle_file.h"
#include "rules/rules_constants.h"

namespace stackmate {

PositionFile PositionFileOf(const master::ReviewPosition& position, int format) {
    PositionFile file;
    file.side = position.side;
    file.mode = PuzzleFile::FREE_GAME;
    file.format = format;
    for (int side = 0; side < 2; ++side)
        for (int kind = PAWN; kind < RESERVE_KINDS; ++kind)
            file.reserveKeep[side][kind - PAWN] = position.reserves[side].PiecesLeft(kind);
    const Board& board = position.board;
    for (int tier = 0; tier < TOWER_TIERS; ++tier)
        for (int x = 0; x < board.tiles; ++x)
            for (int y = 0; y < board.tiles; ++y)
                if (const Piece* p = board.table[x][y][tier])
                    file.pieces.push_back({0, p->type, p->owner, x, y, tier});
    return file;
}

}  // namespace stackmate
