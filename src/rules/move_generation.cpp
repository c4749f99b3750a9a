// The stored moves of a board copy.
#include "rules/board_view.h"

namespace stackmate {

const std::vector<Vec2i>& BoardView::GetPieceMoves(Vec2i pos) const {
    static const std::vector<Vec2i> none;
    const std::vector<Vec2i>* moves = piecesMoves.Find(pos);
    return moves != nullptr ? *moves : none;
}

}  // namespace stackmate
