// Where a board copy lets a reserve piece enter the board.
#include "rules/board_view.h"

namespace stackmate {

std::vector<Vec2i> BoardView::CalculateSpawnPositions(const Piece* piece, bool place) const {
    std::vector<Vec2i> list;
    AppendSpawnPositions(piece, place, list);
    return list;
}

void BoardView::AppendSpawnPositions(const Piece* piece, bool place,
                                     std::vector<Vec2i>& out) const {
    if (piece == nullptr) return;
    const int o = piece->owner;
    const int c = KingAttacks(o);
    // Two or more attacks on the king leave no drop at all; out keeps what it held.
    if (c > 1) return;
    // Under a single attack only blocking drops count, in either phase; place is not looked at.
    if (c == 1) {
        AppendBlockingDrops(*piece, o, out);
        return;
    }
    const RankRange ranks =
        place ? HomeRanks(o, table.tiles) : DropRanks(o, table.tiles, formatType);
    // A board copy removes these squares in both phases, the live table only when place is set.
    const bool removeChecks = place || form::ChessSpawnRemovalInFreePlay(Form());
    AppendDropSquares(*piece, ranks, formatType == REVISED_FORMAT,
                      removeChecks ? CalculateChessSpawns(piece) : std::vector<Vec2i>{}, out);
}

}  // namespace stackmate
