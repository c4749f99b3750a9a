// Move generation on a board copy: legal destinations, covered squares, stored moves.
#include "rules/board_view.h"
#include "rules/patterns.h"

namespace stackmate {

namespace {

// How the two walks over a piece's patterns differ.
enum class Walker { MOVES, COVERED };

// The walk shared by CalculateMoves and CalculatePieceAttacks.
std::vector<Vec2i> WalkPieceSteps(const BoardView& view, const Piece* piece, int x, int y, int tier,
                                  Walker walker) {
    std::vector<Vec2i> result;
    const Board& table = view.table;
    if (piece == nullptr || tier < 0 || tier >= TOWER_TIERS || !table.ValidatePos(x, y))
        return result;
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    const int T = piece->type;
    const int sign = ForwardSign(o);

    const int E = EffectiveKind(T, tier, KindOf(table.GetPiece(x, y, tier - 1)));
    if (E < 0 || E >= GetPiecesTypes()) return result;

    // Uncover rule: a piece standing on an enemy piece that would reach the own king may not
    // leave it; on tier 0 a pin may bind the piece.
    std::optional<Restrictions> pin;
    if (tier >= 1) {
        const Piece* under =
            walker == Walker::MOVES ? table.GetPiece(x, y, tier - 1) : table.GetPiece(x, y, tier);
        if (under != nullptr && under->owner == e &&
            view.IsPieceAttackingKing(under, x, y, tier, -1))
            return result;
    } else if (E != KING) {
        pin = view.GetRestrictions(o, {x, y});
    }

    const bool isKing = E == KING;
    const bool onTower = tier >= 1;
    const bool inCheck = [&] {
        const Vec2i k = table.kingPos[o];
        return table.ValidatePos(k) && view.attacks[e][k.x][k.y].attacks != 0;
    }();
    const Attack& enemyHere = view.attacks[e][x][y];

    for (const CompiledStep& step : BoardView::pieceType.Compiled().Set(E, tier, o)) {
        const Vec2i d = step.dir;
        const int r = step.r;
        WalkStep({x, y}, d, r, table.tiles, [&](Vec2i n, int) {
            const auto [top, topTier] = table.GetPieceWithTier(n.x, n.y);
            const bool occupied = top != nullptr;
            if (occupied) {
                if (walker == Walker::MOVES) {
                    if (topTier >= 2 && top->owner == o) return Walk::STOP;
                    if (top->type == KING) return Walk::STOP;
                    if (T == FORTRESS || (T == KING && view.formatType != 2))
                        if (!(topTier == 0 && top->owner == e)) return Walk::STOP;
                } else {
                    if (T == FORTRESS) {
                        if (topTier > 0) return Walk::STOP;
                    } else if (view.formatType == 2 && T == KING && topTier >= 1) {
                        return Walk::STOP;
                    }
                }
            }
            if (step.blockable && table.IsPiece(n.x - sign, n.y)) return Walk::STOP;
            if (isKing) {
                if (view.attacks[e][n.x][n.y].attacks != 0) return Walk::STOP;
                if (walker == Walker::MOVES && !onTower && enemyHere.Contains(d)) return Walk::STOP;
            } else if (inCheck && view.NotInChessZone(o, n)) {
                return occupied ? Walk::STOP : Walk::NEXT;
            }
            if (pin && !pin->IsMoveAllowed({x, y}, n)) return Walk::STOP;
            if (walker == Walker::MOVES) {
                for (const Restrictions& g : view.GeneralBugs[o]) {
                    if (!(g.direction == Vec2i{x, y})) continue;
                    if (!(n == Vec2i{g.downLimit, g.upLimit}))
                        return occupied ? Walk::STOP : Walk::NEXT;
                }
            }
            result.push_back(n);
            return (occupied && r > 0) ? Walk::STOP : Walk::NEXT;
        });
    }
    return result;
}

}  // namespace

std::vector<Vec2i> BoardView::CalculateMoves(const Piece* piece, int x, int y, int tier) const {
    return WalkPieceSteps(*this, piece, x, y, tier, Walker::MOVES);
}

std::vector<Vec2i> BoardView::CalculatePieceAttacks(const Piece* piece, int x, int y, int z) const {
    return WalkPieceSteps(*this, piece, x, y, z, Walker::COVERED);
}

const std::vector<Vec2i>& BoardView::GetPieceMoves(Vec2i pos) const {
    static const std::vector<Vec2i> none;
    const std::vector<Vec2i>* moves = piecesMoves.Find(pos);
    return moves != nullptr ? *moves : none;
}

}  // namespace stackmate
