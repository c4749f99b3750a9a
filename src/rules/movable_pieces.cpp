// The bulk derivation of both players' legal moves from the reach lists.
#include "rules/board_view.h"
#include "rules/patterns.h"

namespace stackmate {

void BoardView::CalculateMovablePiecesAndUpdateAttacks() {
    CaptureTops();
    DeriveMovablePieces(piecesAttacks.Keys());
}

void BoardView::DeriveMovesOf(int side, bool capturesOnly, std::span<const Vec2i> squares) {
    DeriveMovablePieces(squares, side, false, capturesOnly);
}

void BoardView::DeriveMovablePieces(std::span<const Vec2i> squares, int onlySide, bool fillCells,
                                    bool capturesOnly) {
    movablePieces[0].clear();
    movablePieces[1].clear();
    const std::array<bool, 2> inCheck{KingAttacks(0) != 0, KingAttacks(1) != 0};
    for (const Vec2i p : squares) {
        const auto [piece, tier] = TopAt(p);
        if (piece == nullptr || (onlySide >= 0 && piece->owner != onlySide)) continue;
        const int o = piece->owner;
        const int e = OtherPlayer(o);
        const bool isKing = piece->type == KING;
        const Attack& enemyHere = attacks[e][p.x][p.y];  // what the enemy does to this square
        // The pin is looked for at the first square that passes every other test (most pieces
        // have none to pass when only captures are asked for).
        bool pinKnown = tier != 0 || isKing || !enemyHere.HasDirection();
        std::optional<Restrictions> pin;
        std::vector<Vec2i>& moves = piecesMoves.Stage(p);
        for (const Vec2i n : piecesAttacks.At(p)) {
            const auto [top, topTier] = TopAt(n);
            if (capturesOnly && (top == nullptr || top->owner == o)) continue;
            if (top != nullptr) {
                if (top->type == KING) continue;
                if (StaysOnGround(piece->type, formatType) && !(topTier == 0 && top->owner == e))
                    continue;
            }
            if (isKing) {
                if (attacks[e][n.x][n.y].attacks != 0) continue;
                if (tier == 0 && enemyHere.Contains({n.x - p.x, n.y - p.y})) continue;
            } else if (inCheck[o] && NotInChessZone(o, n)) {
                continue;
            }
            if (!pinKnown) {
                pin = GetRestrictions(o, p);
                pinKnown = true;
            }
            if (pin && !pin->IsMoveAllowed(p, n)) continue;
            if (fillCells) {
                Attack& cell = attacks[o][n.x][n.y];
                cell.pieces.push_back(piece);
                cell.positions.push_back(p);
            }
            if (top != nullptr && topTier >= 2 && top->owner == o) continue;  // defended only
            moves.push_back(n);
        }
        if (!moves.empty()) {
            movablePieces[o].push_back(p);
            piecesMoves.Commit(p);
        }
    }
}

void BoardView::CalculateMovablePieces() {
    movablePieces[0].clear();
    movablePieces[1].clear();
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const auto [piece, tier] = table.GetPieceWithTier(x, y);
            if (piece != nullptr && !CalculateMoves(piece, x, y, tier).empty())
                movablePieces[piece->owner].push_back({x, y});
        }
}

}  // namespace stackmate
