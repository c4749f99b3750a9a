// Where a board copy lets a reserve piece enter the board.
#include "rules/board_view.h"

namespace stackmate {

std::vector<Vec2i> BoardView::CalculateSpawnPositions(const Piece* piece, bool place) const {
    std::vector<Vec2i> list;
    if (piece == nullptr) return list;
    const int o = piece->owner;
    const int c = KingAttacks(o);
    // Two or more attackers leave no drop at all; a single one leaves only blocking squares,
    // whatever `place` says.
    if (c > 1) return list;
    if (c == 1) {
        AppendBlockingDrops(*piece, o, list);
        return list;
    }
    const RankRange ranks =
        place ? HomeRanks(o, table.tiles) : DropRanks(o, table.tiles, formatType);
    // On the live table in free play nothing is removed, so drops that give check stay open there.
    const bool removeChecks = place || form::ChessSpawnRemovalInFreePlay(Form());
    AppendDropSquares(*piece, ranks, formatType == REVISED_FORMAT,
                      removeChecks ? CalculateChessSpawns(piece) : std::vector<Vec2i>{}, list);
    return list;
}

}  // namespace stackmate
