/*
 * Derives the legal destinations of a piece in the live position. CalculateMoves first finds what
 * ties the piece to a line, then walks the steps of its effective kind and tests each square for
 * occupancy, blocking, king safety, check and pins. These tests read the attack cells, check lines
 * and General records, which must be current for both sides. GetMovablePieces runs the same walk
 * but stops at the first legal move.
 */
#include "rules/live/live_position.h"
#include "rules/patterns.h"

namespace stackmate {

std::vector<Vec2i> LivePosition::CalculateMoves(const Piece* piece) const {
    if (piece == nullptr) return {};
    return CalculateMoves(piece, PositionOf(piece));
}

std::vector<Vec2i> LivePosition::CalculateMoves(const Piece* piece, Vec3i pos) const {
    std::vector<Vec2i> result;
    CalculateMoves(piece, pos, &result);
    return result;
}

// Appends to `out` without clearing it. With a null `out` it only answers whether a legal move
// exists.
bool LivePosition::CalculateMoves(const Piece* piece, Vec3i pos, std::vector<Vec2i>* out) const {
    if (piece == nullptr) return false;
    if (game_type == BUILDMODE) {
        if (out != nullptr) out->push_back({-1, -1});
        return true;
    }
    const int x = pos.x, y = pos.y, tier = pos.z;
    if (tier < 0 || tier > 2 || !OnBoard(x, y)) return false;
    const int o = piece->owner, e = OtherPlayer(o);
    const int T = piece->type;
    const int E = EffectiveKind(piece, {x, y}, tier);

    // Uncovering: a piece standing on an enemy piece that would reach the own king.
    std::optional<Restrictions> R;
    if (tier >= 1) {
        const Piece* below = table[x][y][tier - 1];
        if (below != nullptr && below->owner == e) {
            Vec2i dir;
            const int r = IsPieceAttackingKing(below, dir, 0);
            if (r != 0) {
                // Leaving would expose the own king to the piece below. A reach of 1 has no square
                // in between, so nothing can be played; a reach of 2 still allows moves that stay
                // on the line.
                if (E == KING || r == 1) return false;
                R = CreateRestriction(o, dir, {x, y});
            }
        }
    } else if (E != KING) {
        // Asked on the ground tier only: a piece higher up leaves another behind, which keeps the
        // line closed.
        R = GetRestrictions(o, {x, y});
    }

    const bool isKing = E == KING;
    const bool onTower = tier >= 1;
    const bool inCheck = KingAttacks(o) != 0;
    bool any = false;
    ForEachPatternStep((*pieceType)[E], tier, [&](int u, Vec3i step) {
        const int r = step.z;
        // The callback cannot break out of the pattern loop, so once the yes-or-no question is
        // answered the remaining steps are skipped here.
        if (r < 0 || (any && out == nullptr)) return;
        const Vec2i d = StepDirection(step, o);
        const bool general = IsGeneralBlockable(E, u);
        WalkStep({x, y}, d, r, tiles, [&](Vec2i n, int) {
            const int topTier = GetTowerTier(n);
            const Piece* top = topTier >= 0 ? table[n.x][n.y][topTier] : nullptr;
            // A refused square lets a ray run on over it when it is empty.
            const Walk passOver = top == nullptr ? Walk::NEXT : Walk::STOP;
            if (top != nullptr) {
                // An own tower of three has no room, while an enemy top at that height may still
                // be captured.
                if (topTier >= 2 && top->owner == o) return Walk::STOP;
                if (top->type == KING) return Walk::STOP;
                if ((T == FORTRESS || (T == KING && formatType != 2)) &&
                    !(topTier == 0 && top->owner == e))
                    return Walk::STOP;
            }
            if (general && IsPiece(GeneralBlockingSquare(n, o))) return Walk::STOP;
            if (isKing) {
                if (attacks[e][n.x][n.y].attacks != 0) return Walk::STOP;
                // The enemy ray ends at the king, so the square behind him is not counted as
                // attacked. Enemy on (1,4), king on (4,4): (5,4) looks free, but the ray's
                // direction (1,0) rules it out.
                if (!onTower && attacks[e][x][y].Contains(d)) return Walk::STOP;
            } else if (inCheck && NotInChessZone(n)) {
                // A later square of the same ray may still block or capture, so an empty square
                // that does not answer the check is skipped without ending the ray.
                return passOver;
            }
            if (R && !R->IsMoveAllowed({x, y}, n)) return Walk::STOP;
            // A piece screening its king from a General may go nowhere but to the General's own
            // square.
            for (const Restrictions& g : GeneralBugs[o])
                if (g.direction == Vec2i{x, y} && !(n == Vec2i{g.downLimit, g.upLimit}))
                    return passOver;
            any = true;
            if (out == nullptr) return Walk::STOP;
            out->push_back(n);
            return top != nullptr && r > 0 ? Walk::STOP : Walk::NEXT;
        });
    });
    return any;
}

// Squares the piece reaches, own pieces included, without the check and pin tests. It is empty
// when the piece stands on an enemy piece that would reach the king.
std::vector<Vec2i> LivePosition::GetPieceAttacks(const Piece* piece, Vec3i pos) const {
    std::vector<Vec2i> result;
    if (piece == nullptr || pos.z < 0 || pos.z > 2 || !OnBoard(pos.x, pos.y)) return result;
    if (pos.z >= 1) {
        const Piece* below = table[pos.x][pos.y][pos.z - 1];
        if (below != nullptr && below->owner != piece->owner && IsPieceAttackingKing(below, 0) != 0)
            return result;
    }
    const int kind = EffectiveKind(piece, {pos.x, pos.y}, pos.z);
    ForEachPatternStep((*pieceType)[kind], pos.z, [&](int, Vec3i step) {
        if (step.z < 0) return;
        WalkStep({pos.x, pos.y}, StepDirection(step, piece->owner), step.z, tiles,
                 [&](Vec2i n, int) {
                     result.push_back(n);
                     return IsPiece(n) ? Walk::STOP : Walk::NEXT;
                 });
    });
    return result;
}

std::vector<Piece*> LivePosition::GetMovablePieces(int color) const {
    std::vector<Piece*> result;
    if (game_state != FREE_MOVES || pieces == nullptr) return result;
    for (Piece* piece : *pieces) {
        if (piece->owner != color) continue;
        const Vec3i p = PositionOf(piece);
        if (GetPiece({p.x, p.y}) != piece) continue;
        if (CalculateMoves(piece, p, nullptr)) result.push_back(piece);
    }
    return result;
}

}  // namespace stackmate
