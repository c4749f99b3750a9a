// Why a move is refused. The walk of each pattern step that leads to the target is retraced
// with the tests of the form's own move lists: the board copy's reach lists (a ray ends at the
// first piece, a General's step at a piece behind its target) filtered at the target, and the
// live table's walk, which also ends a ray at an empty square it refuses to pass.
#include <optional>

#include "rules/patterns.h"
#include "rules/refusal_parts.h"

namespace stackmate::refusal {

namespace {

// The piece to move and what its move list is made from.
struct Mover {
    const Position& position;
    const Piece* piece = nullptr;
    Vec2i at;
    int tier = 0;
    int owner = 0, enemy = 1;
    bool live = false;
    bool isKing = false;
    bool inCheck = false;
    int checkSide = 0;
    // The line the piece must keep to: its pin (tier 0), or on the live table the ray of the
    // enemy piece below it that its leaving would uncover.
    std::optional<Restrictions> line;
    bool lineFromBelow = false;

    const Board& Table() const { return position.table; }
    const Attack& EnemyAt(Vec2i s) const { return position.attacks[enemy][s.x][s.y]; }
};

// Where `to` lies on the step's squares from `from`: k = 1 .. length, 0 when it is not on them.
int PathIndex(Vec2i from, const CompiledStep& step, Vec2i to) {
    const Vec2i d = step.dir;
    const int dx = to.x - from.x, dy = to.y - from.y;
    int k = 0;
    if (d.x != 0) {
        if (dx % d.x != 0) return 0;
        k = dx / d.x;
        if (dy != k * d.y) return 0;
    } else if (d.y != 0) {
        if (dx != 0 || dy % d.y != 0) return 0;
        k = dy / d.y;
    } else {
        k = (dx == 0 && dy == 0) ? 1 : 0;
    }
    return k >= 1 && k <= step.length ? k : 0;
}

Refusal LineRefusal(const Mover& m) {
    if (m.lineFromBelow) {
        Refusal r = Because(RefusalReason::PIECE_BELOW);
        NameCell(r, m.position, {m.at.x, m.at.y, m.tier - 1});
        return r;
    }
    Refusal r = Because(RefusalReason::PINNED);
    NameFirstPieceAlong(r, m.position, m.at, {-m.line->direction.x, -m.line->direction.y});
    return r;
}

Refusal Blocked(const Mover& m, Vec2i square) {
    Refusal r = Because(RefusalReason::BLOCKED);
    NameTop(r, m.position, square);
    return r;
}

Refusal KingAttacked(const Mover& m, Vec2i square) {
    Refusal r = Because(RefusalReason::KING_ATTACKED);
    NameAttackers(r, m.position, square, m.enemy);
    return r;
}

// A king on the ground may not step along the line of a ray that attacks it: the ray's piece.
Refusal KingOnRayLine(const Mover& m, Vec2i dir) {
    Refusal r = Because(RefusalReason::KING_ATTACKED);
    NameFirstPieceAlong(r, m.position, m.at, {-dir.x, -dir.y});
    return r;
}

// Why the walk of `step` ends at `n`, a square before the target; nothing when it goes on.
Refusal StopBefore(const Mover& m, const CompiledStep& step, Vec2i n) {
    if (m.Table().IsPiece(n)) return Blocked(m, n);
    if (step.blockable) {
        const Vec2i b = GeneralBlockingSquare(n, m.owner);
        if (m.Table().IsPiece(b)) return Blocked(m, b);
    }
    if (!m.live) return {};
    if (m.isKing) {
        if (m.EnemyAt(n).attacks != 0) return KingAttacked(m, n);
        if (m.tier == 0 && m.EnemyAt(m.at).Contains(step.dir)) return KingOnRayLine(m, step.dir);
        return {};
    }
    // A square off the check lines is passed over; the line the piece keeps to ends the walk.
    if (m.inCheck && m.position.NotInChessZone(m.checkSide, n)) return {};
    if (m.line && !m.line->IsMoveAllowed(m.at, n)) return LineRefusal(m);
    return {};
}

// Why the target refuses the piece once a step has reached it; nothing when it takes it.
Refusal AtTarget(const Mover& m, const CompiledStep& step, Vec2i to) {
    const auto [top, topTier] = m.Table().GetPieceWithTier(to.x, to.y);
    if (top != nullptr) {
        if (top->type == KING) {
            Refusal r = Because(RefusalReason::ONTO_KING);
            NameTop(r, m.position, to);
            return r;
        }
        if (topTier >= 2 && top->owner == m.owner) {
            Refusal r = Because(RefusalReason::TOWER_FULL);
            NameSquare(r, to, topTier);
            return r;
        }
        if (StaysOnGround(m.piece->type, m.position.formatType) &&
            !(topTier == 0 && top->owner == m.enemy)) {
            Refusal r = Because(m.piece->type == FORTRESS ? RefusalReason::FORTRESS_NOT_ON_GROUND
                                                          : RefusalReason::KING_NOT_ON_GROUND);
            NameTop(r, m.position, to);
            return r;
        }
    }
    if (m.line && !m.line->IsMoveAllowed(m.at, to)) return LineRefusal(m);
    // Live: a piece blocking a General's leap at its king may only take the General.
    if (m.live)
        for (const Restrictions& g : m.position.GeneralBugs[m.owner])
            if (g.direction == m.at && !(to == Vec2i{g.downLimit, g.upLimit})) {
                Refusal r = Because(RefusalReason::PINNED);
                NameTop(r, m.position, {g.downLimit, g.upLimit});
                return r;
            }
    if (m.isKing) {
        if (m.EnemyAt(to).attacks != 0) return KingAttacked(m, to);
        // The board copy tests the move's own vector, the live walk the step's direction.
        const Vec2i dir = m.live ? step.dir : Vec2i{to.x - m.at.x, to.y - m.at.y};
        if (m.tier == 0 && m.EnemyAt(m.at).Contains(dir)) return KingOnRayLine(m, dir);
    } else if (m.inCheck && m.position.NotInChessZone(m.checkSide, to)) {
        Refusal r = Because(RefusalReason::CHECK_NOT_ANSWERED);
        NameCheckers(r, m.position, m.owner);
        return r;
    }
    return {};
}

}  // namespace

Refusal ExplainMove(const Position& position, const RefusalContext& context,
                    const TurnQuery& turn) {
    if (context.phase == ENDED) return Because(RefusalReason::GAME_OVER);
    const Board& table = position.table;
    const Vec2i from = turn.from, to = turn.to;
    const auto [piece, tier] = table.GetPieceWithTier(from.x, from.y);
    if (piece == nullptr) return Because(RefusalReason::NO_PIECE);
    if (piece->owner != context.side) return Because(RefusalReason::NOT_YOUR_TURN);
    if (!table.ValidatePos(to)) return Because(RefusalReason::OUT_OF_REACH);
    if (context.mode == BUILDMODE) return FreePlacement(position, piece->type, piece, to);
    if (context.phase != FREE_MOVES)
        return Because(RefusalReason::PLACEMENT, RefusalCase::MOVES_AFTER_PLACING);

    const int kind = position.MoverKind(piece, from.x, from.y, tier);
    if (kind < 0) return Because(RefusalReason::OUT_OF_REACH);
    const int owner = piece->owner;
    Mover m{position,
            piece,
            from,
            tier,
            owner,
            OtherPlayer(owner),
            form::Live(position.Form()),
            kind == KING,
            position.KingAttacks(owner) != 0,
            form::CheckLinesOfSideToMove(position.Form()) ? context.side : owner,
            std::nullopt,
            false};
    if (tier >= 1) {
        // The board copy's lists know no uncover rule.
        if (m.live) {
            if (!position.Uncover(from.x, from.y, tier, m.owner, kind, m.line)) {
                Refusal r = Because(RefusalReason::PIECE_BELOW);
                NameCell(r, position, {from.x, from.y, tier - 1});
                return r;
            }
            m.lineFromBelow = m.line.has_value();
        }
    } else if (!m.isKing) {
        m.line = position.GetRestrictions(m.owner, from);
    }

    // A refusal at the target by a step that reaches it says more than a step that stops short.
    Refusal atTarget, stoppedShort;
    for (const CompiledStep& step : position.Rules().Compiled().Set(kind, tier, m.owner)) {
        const int k = PathIndex(from, step, to);
        if (k == 0) continue;
        Refusal stop;
        for (int j = 1; j < k && !stop.Refused(); ++j)
            stop = StopBefore(m, step, {from.x + j * step.dir.x, from.y + j * step.dir.y});
        if (!stop.Refused() && step.blockable && table.IsPiece(GeneralBlockingSquare(to, m.owner)))
            stop = Blocked(m, GeneralBlockingSquare(to, m.owner));
        if (stop.Refused()) {
            if (!stoppedShort.Refused()) stoppedShort = stop;
            continue;
        }
        Refusal refused = AtTarget(m, step, to);
        if (!refused.Refused()) return refused;
        if (!atTarget.Refused()) atTarget = refused;
    }
    if (atTarget.Refused()) return atTarget;
    if (stoppedShort.Refused()) return stoppedShort;
    return Because(RefusalReason::OUT_OF_REACH);
}

}  // namespace stackmate::refusal
