/*
 * Writes a live table down as a puzzle position seen from the side to move. The GameManager
 * overload gathers the reserves and passes them with the live board to the other, which does the
 * turning.
 */
#include "mining/position_snapshot.h"

#include "game/game_manager.h"
#include "rules/formats_and_modes.h"

namespace stackmate::mining {

namespace {
constexpr int SCRIPTED_MODE = 0;
}

std::optional<PositionFile> SnapshotOf(const Board& table, const ReserveCounts& reserves, int side,
                                       int format) {
    const bool mirror = side == 1;
    const int tiles = table.tiles;
    PositionFile out;
    out.side = 0;
    out.mode = SCRIPTED_MODE;
    out.format = format;
    for (int rank = 0; rank < tiles; ++rank)
        for (int file = 0; file < tiles; ++file) {
            // The output is walked in its own rank order and the table read from the far end: on 9
            // tiles, rank 0 reads x = 8. Mirroring the written rank instead would change the order
            // of the pieces.
            const int x = mirror ? tiles - 1 - rank : rank;
            for (int tier = 0; tier < TOWER_TIERS; ++tier) {
                const Piece* p = table.table[x][file][tier];
                // The first empty tier ends the tower.
                if (p == nullptr) break;
                if (p->type == PROMOTED_PAWN && tiles != PROMOTION_TILES) return std::nullopt;
                out.pieces.push_back(
                    {0, p->type, mirror ? OtherPlayer(p->owner) : p->owner, rank, file, tier});
            }
        }
    if (format != SMALL_BOARD_FORMAT)
        for (int s = 0; s < 2; ++s)
            out.reserveKeep[s] = reserves[mirror ? OtherPlayer(s) : s];
    return out;
}

std::optional<PositionFile> SnapshotOf(const GameManager& game) {
    if (game.State() != FREE_MOVES) return std::nullopt;
    ReserveCounts reserves{};
    for (int s = 0; s < 2; ++s)
        for (int kind = PAWN; kind <= GENERAL; ++kind)
            reserves[s][kind - 1] = game.Reserve(s).PiecesLeft(kind);
    return SnapshotOf(game.Live().table, reserves, game.Player(), game.Format());
}

}  // namespace stackmate::mining
