// The bulk derivation of both players' legal moves from the reach lists.
#include "rules/board_view.h"
#include "rules/patterns.h"

namespace stackmate {

void BoardView::CalculateMovablePiecesAndUpdateAttacks() {
    // DeriveMovablePieces reads the tops through TopAt, so they must be captured first.
    CaptureTops();
    DeriveMovablePieces(piecesAttacks.Keys());
}

void BoardView::DeriveMovablePieces(std::span<const Vec2i> squares) {
    movablePieces[0].clear();
    movablePieces[1].clear();
    const std::array<bool, 2> inCheck{KingAttacks(0) != 0, KingAttacks(1) != 0};
    for (const Vec2i p : squares) {
        const auto [piece, tier] = TopAt(p);
        if (piece == nullptr) continue;
        // The list is filled in its staged place and committed only when it holds a target. For a
        // piece that cannot move nothing is committed, and its square stays out of movablePieces.
        std::vector<Vec2i>& moves = piecesMoves.Stage(p);
        ForEachLegalTarget(p, piece, tier, inCheck[piece->owner], true, false,
                           [&](Vec2i n, const Piece*, int) { moves.push_back(n); });
        if (!moves.empty()) {
            movablePieces[piece->owner].push_back(p);
            piecesMoves.Commit(p);
        }
    }
}

// Works out each top's moves straight from the table and keeps only the squares of pieces that
// have some. The moves themselves are dropped, and piecesMoves is not written here.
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
