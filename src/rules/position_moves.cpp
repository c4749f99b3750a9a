// Move generation over a position: legal destinations and covered squares.
#include "rules/patterns.h"
#include "rules/position.h"

namespace stackmate {

// Callers index the compiled steps with the result, so they must stop on -1.
int Position::MoverKind(const Piece* piece, int x, int y, int tier) const {
    if (piece == nullptr || tier < 0 || tier >= TOWER_TIERS || !table.ValidatePos(x, y)) return -1;
    const int kind = EffectiveKind(piece->type, tier, KindOf(table.GetPiece(x, y, tier - 1)));
    return kind >= 0 && kind < GetPiecesTypes() ? kind : -1;
}

bool Position::Uncover(int x, int y, int tier, int owner, int kind,
                       std::optional<Restrictions>& pin) const {
    const Piece* under = table.GetPiece(x, y, tier - 1);
    // Only an enemy piece directly underneath can be uncovered; an own piece or the bare board
    // sets no limit.
    if (under == nullptr || under->owner != OtherPlayer(owner)) return true;
    Vec2i dir;
    const int reach = ReachesKing(under, x, y, tier - 1, &dir);
    if (reach == 0) return true;
    // At reach 1 no square lies between the attacker and the king, so the piece could not leave
    // and still shield him. A King gets no pin either, as he is the target himself.
    if (!form::UncoverWalksRays(form_) || kind == KING || reach == 1) return false;
    // At reach 2 the piece may still move along the line. From (1, 3) with the king on (5, 3) the
    // direction is (1, 0) and the limits are 1 and 5.
    pin = CreateRestriction(owner, dir, {x, y});
    return true;
}

// Tests run from the cheapest board facts to check and pins. STOP ends the current step only,
// while NEXT lets a ray go on past a refused square.
bool Position::WalkMoves(const Piece* piece, int x, int y, int tier, int checkSide,
                         std::vector<Vec2i>* out) const {
    const int E = MoverKind(piece, x, y, tier);
    if (E < 0) return false;
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    // E is the row the piece moves by and T its own type. They differ when a kind is borrowed from
    // below, so king rules ask E and the ground rule asks T.
    const int T = piece->type;

    // Uncover rule: a piece standing on an enemy piece that reaches the own king; on tier 0 a
    // pin may bind the piece.
    std::optional<Restrictions> pin;
    if (tier >= 1) {
        if (!Uncover(x, y, tier, o, E, pin)) return false;
    } else if (E != KING) {
        // Asked on tier 0 only: when a piece leaves a higher tier, the one beneath it still
        // shields the king.
        pin = GetRestrictions(o, {x, y});
    }

    const bool isKing = E == KING;
    const bool onTower = tier >= 1;
    const bool inCheck = KingAttacks(o) != 0;
    const Attack& enemyHere = attacks[e][x][y];
    bool any = false;

    for (const CompiledStep& step : Rules().Compiled().Set(E, tier, o)) {
        const Vec2i d = step.dir;
        WalkStep({x, y}, d, step.r, table.tiles, [&](Vec2i n, int) {
            const auto [top, topTier] = table.GetPieceWithTier(n.x, n.y);
            // A refused square lets a ray run on over it when it is empty.
            const Walk passOver = top == nullptr ? Walk::NEXT : Walk::STOP;
            if (top != nullptr) {
                // An own tower with its top on tier 2 is full, but an enemy top at that height can
                // still be captured.
                if (topTier >= 2 && top->owner == o) return Walk::STOP;
                if (top->type == KING) return Walk::STOP;
                // Such a piece may enter an empty square or capture an enemy on the ground, but
                // not climb.
                if (StaysOnGround(T, formatType) && !(topTier == 0 && top->owner == e))
                    return Walk::STOP;
            }
            if (step.blockable && table.IsPiece(GeneralBlockingSquare(n, o))) return Walk::STOP;
            if (isKing) {
                if (attacks[e][n.x][n.y].attacks != 0) return Walk::STOP;
                // The enemy's ray stopped at the king, so the square behind him has no count from
                // it. The direction stored on his own square shows that stepping that way stays on
                // the ray.
                if (!onTower && enemyHere.Contains(d)) return Walk::STOP;
            } else if (inCheck && NotInChessZone(checkSide, n)) {
                // A ray must run on here, since a later square may be the one that blocks the
                // check.
                return passOver;
            }
            if (pin && !pin->IsMoveAllowed({x, y}, n)) return Walk::STOP;
            // A piece that blocks a General's step to its king may only go to the General's own
            // square, held in the limits, and so capture it.
            for (const Restrictions& g : GeneralBugs[o])
                if (g.direction == Vec2i{x, y} && !(n == Vec2i{g.downLimit, g.upLimit}))
                    return passOver;
            any = true;
            // Without a list the first legal square answers the question; the test after the walk
            // then skips the remaining steps.
            if (out == nullptr) return Walk::STOP;
            out->push_back(n);
            return top != nullptr && step.r > 0 ? Walk::STOP : Walk::NEXT;
        });
        if (any && out == nullptr) break;
    }
    return any;
}

// Differs from WalkMoves in that squares with own full towers or kings are included, since
// covering a square does not require being able to land there.
std::vector<Vec2i> Position::CoveredSquares(const Piece* piece, int x, int y, int tier) const {
    std::vector<Vec2i> result;
    const int E = MoverKind(piece, x, y, tier);
    if (E < 0) return result;
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    const int T = piece->type;
    // The uncover test reads the cell at the piece's own tier: it refuses only when that cell
    // holds an enemy piece (a covered square asked for another square than the piece's own).
    std::optional<Restrictions> pin;
    if (tier >= 1) {
        const Piece* under = table.GetPiece(x, y, tier);
        if (under != nullptr && under->owner == e && FirstSquareReachesKing(under, x, y, tier - 1))
            return result;
    } else if (E != KING) {
        pin = GetRestrictions(o, {x, y});
    }

    const bool isKing = E == KING;
    const bool inCheck = KingAttacks(o) != 0;
    for (const CompiledStep& step : Rules().Compiled().Set(E, tier, o)) {
        WalkStep({x, y}, step.dir, step.r, table.tiles, [&](Vec2i n, int) {
            const auto [top, topTier] = table.GetPieceWithTier(n.x, n.y);
            const bool occupied = top != nullptr;
            if (occupied) {
                // These two cases match the picky pieces of AddAttacks: a raised tower is not
                // covered by a Fortress, nor by a King in the revised format.
                if (T == FORTRESS) {
                    if (topTier > 0) return Walk::STOP;
                } else if (formatType == REVISED_FORMAT && T == KING && topTier >= 1) {
                    return Walk::STOP;
                }
            }
            if (step.blockable && table.IsPiece(GeneralBlockingSquare(n, o))) return Walk::STOP;
            if (isKing) {
                if (attacks[e][n.x][n.y].attacks != 0) return Walk::STOP;
            } else if (inCheck && NotInChessZone(o, n)) {
                return occupied ? Walk::STOP : Walk::NEXT;
            }
            if (pin && !pin->IsMoveAllowed({x, y}, n)) return Walk::STOP;
            result.push_back(n);
            return (occupied && step.r > 0) ? Walk::STOP : Walk::NEXT;
        });
    }
    return result;
}

// Applies no check or pin test to the squares. The one restriction is that a piece standing on an
// enemy that reaches a king gets an empty result.
std::vector<Vec2i> Position::PlainReach(const Piece* piece, Vec3i pos) const {
    std::vector<Vec2i> result;
    if (piece == nullptr || pos.z < 0 || pos.z > 2 || !table.ValidatePos(pos.x, pos.y))
        return result;
    if (pos.z >= 1) {
        const Piece* below = table.table[pos.x][pos.y][pos.z - 1];
        if (below != nullptr && below->owner != piece->owner &&
            ReachesKing(below, pos.x, pos.y, pos.z - 1, nullptr) != 0)
            return result;
    }
    const int kind =
        EffectiveKind(piece->type, pos.z, KindOf(table.GetPiece(pos.x, pos.y, pos.z - 1)));
    for (const CompiledStep& step : Rules().Compiled().Set(kind, pos.z, piece->owner))
        WalkStep({pos.x, pos.y}, step.dir, step.r, table.tiles, [&](Vec2i n, int) {
            // Added before the occupancy test, so the square of the first piece met is part of the
            // result, whoever owns it.
            result.push_back(n);
            return table.IsPiece(n) ? Walk::STOP : Walk::NEXT;
        });
    return result;
}

}  // namespace stackmate
