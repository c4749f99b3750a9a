#include "fuzz_rules.h"

#include "fuzz_support.h"

namespace stackmate::fuzz {

void CheckRulesOver(BoardView& view, const PatternTable& table) {
    BoardView::pieceType = &table;
    view.UpdateBoardStats();
    for (int side = 0; side < 2; ++side)
        for (const Vec2i from : view.movablePieces[side])
            for (const Vec2i to : view.GetPieceMoves(from))
                FUZZ_CHECK(view.table.ValidatePos(to.x, to.y), "a move off the board");
    BoardView::pieceType = nullptr;
}

}  // namespace stackmate::fuzz
