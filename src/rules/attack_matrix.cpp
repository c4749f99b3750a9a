// The attack matrix of a board copy.
#include "rules/board_view.h"

namespace stackmate {

void BoardView::CalculateAttacksMatrix() {
    CaptureTops();
    ResetAttacks();
    for (int p = 0; p < 2; ++p) {
        chessZones[p].clear();
        GeneralBugs[p].clear();
    }
    // Emptied before the scan, because each occupied square inserts its own reach list again.
    piecesAttacks.Clear();
    piecesMoves.Clear();
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            // Only a tower's top piece is passed on, with its tier; the pieces below it add no
            // attacks of their own here.
            const Top& top = TopAt({x, y});
            if (top.piece != nullptr) CalculateAttacks(top.piece, top.piece->type, x, y, top.tier);
        }
}

void BoardView::CalculateAttacks(const Piece* piece, int type, int x, int y, int z) {
    std::vector<Vec2i>& reach = piecesAttacks.Insert({x, y});
    AddAttacks(piece, type, x, y, z, &reach);
}

}  // namespace stackmate
