// Why a turn is refused: the entry, the names of the reasons and the pieces they name.
#include "rules/refusal.h"

#include <array>
#include <iterator>

#include "rules/live/live_position.h"
#include "rules/refusal_parts.h"

namespace stackmate {

namespace refusal {

// Adds nothing for an empty square, so a caller may end up with a refusal that names no piece. The
// recorded tier is the top piece's own.
void NameTop(Refusal& refusal, const Position& position, Vec2i square) {
    const auto [top, tier] = position.table.GetPieceWithTier(square.x, square.y);
    if (top != nullptr)
        refusal.details.push_back({top->type, top->owner, {square.x, square.y, tier}});
}

// Unlike NameTop, this can name a piece buried in a tower, such as the one directly under a mover.
void NameCell(Refusal& refusal, const Position& position, Vec3i cell) {
    if (const Piece* piece = position.table.GetPiece(cell.x, cell.y, cell.z))
        refusal.details.push_back({piece->type, piece->owner, cell});
}

// Kind NONE with owner -1 makes NamesPiece() false, so the detail points at a place and not at a
// piece.
void NameSquare(Refusal& refusal, Vec2i square, int tier) {
    refusal.details.push_back({NONE, -1, {square.x, square.y, tier}});
}

void NameAttackers(Refusal& refusal, const Position& position, Vec2i square, int side) {
    for (const Vec3i cell : position.AttackersOf(square, side))
        NameCell(refusal, position, cell);
}

// The search starts one step past `from`, so the piece on `from` is not named: from {4, 4} with
// step {0, -1} it looks at {4, 3}, then {4, 2}. A zero step must return early, since the loop
// would never advance from an empty square.
void NameFirstPieceAlong(Refusal& refusal, const Position& position, Vec2i from, Vec2i step) {
    if (step == Vec2i{0, 0}) return;
    Vec2i s{from.x + step.x, from.y + step.y};
    while (position.table.ValidatePos(s) && !position.table.IsPiece(s))
        s = {s.x + step.x, s.y + step.y};
    NameTop(refusal, position, s);
}

// Reads the stored king square, which must be current for `side`; the LivePosition overloads call
// SyncKings for that.
void NameCheckers(Refusal& refusal, const Position& position, int side) {
    NameAttackers(refusal, position, position.table.kingPos[side], OtherPlayer(side));
}

// Judges turns made without the normal rules: no reach, pin or check is tested. `self` is the
// piece being moved, or null for a drop. `to` must be on the board, because the tower is indexed
// directly.
Refusal FreePlacement(const Position& position, int kind, const Piece* self, Vec2i to) {
    for (int side = 0; side < 2; ++side)
        if (position.table.kingPos[side] == to) {
            Refusal r = Because(RefusalReason::ONTO_KING);
            NameTop(r, position, to);
            return r;
        }
    const Board::Tower& tower = position.table.table[to.x][to.y];
    for (int z = 0; z < TOWER_TIERS; ++z) {
        // The moved piece does not count against itself, so a fortress alone on its square may be
        // put back there.
        if (tower[z] == nullptr || tower[z] == self) continue;
        if (z == 2) {
            Refusal r = Because(RefusalReason::TOWER_FULL);
            NameSquare(r, to, 2);
            return r;
        }
        // Below the top tier only a fortress is refused. Tiers are scanned upwards, so a fortress
        // sent to a tower of three other pieces stops here at z = 0 and gets this reason, not
        // TOWER_FULL.
        if (kind == FORTRESS) {
            Refusal r = Because(RefusalReason::FORTRESS_NOT_ON_GROUND);
            NameTop(r, position, to);
            return r;
        }
    }
    return {};
}

}  // namespace refusal

Refusal ExplainRefusal(const Position& position, const RefusalContext& context,
                       const TurnQuery& turn) {
    Refusal refusal = turn.drop ? refusal::ExplainDrop(position, context, turn)
                                : refusal::ExplainMove(position, context, turn);
    // The square is filled in here for both kinds of turn; a legal turn or an off-board target
    // keeps {-1, -1}.
    if (refusal.Refused() && position.table.ValidatePos(turn.to)) refusal.at = turn.to;
    return refusal;
}

Refusal ExplainRefusal(const LivePosition& position, const RefusalContext& context,
                       const TurnQuery& turn) {
    position.SyncKings();
    // The cast selects the base overload; without it this function would call itself forever.
    return ExplainRefusal(static_cast<const Position&>(position), context, turn);
}

// Tries the turn against each square of the board and stops at the first legal one. `turn` is a
// copy because its `to` is overwritten.
Refusal ExplainNoTurn(const Position& position, const RefusalContext& context, TurnQuery turn) {
    // The reasons that tell most, in order; any other square's reason comes next, a blocked
    // way after it, and a square out of reach says nothing.
    static constexpr RefusalReason TELLING[] = {RefusalReason::PIECE_BELOW, RefusalReason::PINNED,
                                                RefusalReason::CHECK_NOT_ANSWERED,
                                                RefusalReason::KING_ATTACKED};
    // Lower is more telling: 0 to 3 for TELLING, 5 for other reasons, 6 for BLOCKED, 7 for
    // OUT_OF_REACH.
    auto rank = [](RefusalReason reason) {
        for (size_t i = 0; i < std::size(TELLING); ++i)
            if (TELLING[i] == reason) return static_cast<int>(i);
        if (reason == RefusalReason::OUT_OF_REACH) return 7;
        return reason == RefusalReason::BLOCKED ? 6 : 5;
    };
    Refusal best = refusal::Because(RefusalReason::OUT_OF_REACH);
    const int tiles = position.table.tiles;
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y) {
            turn.to = {x, y};
            Refusal refusal = ExplainRefusal(position, context, turn);
            if (!refusal.Refused()) return refusal;
            // The strict comparison keeps the first square found among equal ranks, with x as the
            // outer order. If every square is out of reach, the initial value stays and names no
            // square.
            if (rank(refusal.reason) < rank(best.reason)) best = std::move(refusal);
        }
    return best;
}

Refusal ExplainNoTurn(const LivePosition& position, const RefusalContext& context, TurnQuery turn) {
    // One sync serves the whole scan, which then runs on the base overload.
    position.SyncKings();
    return ExplainNoTurn(static_cast<const Position&>(position), context, turn);
}

// The enum value is the index into NAMES, so both lists must keep the same order.
std::string_view RefusalName(RefusalReason reason) {
    static constexpr std::array<std::string_view, 22> NAMES{"legal",
                                                            "not-your-turn",
                                                            "game-over",
                                                            "no-piece",
                                                            "out-of-reach",
                                                            "blocked",
                                                            "onto-king",
                                                            "tower-full",
                                                            "fortress-not-on-ground",
                                                            "king-not-on-ground",
                                                            "no-drops",
                                                            "reserve-empty",
                                                            "piece-limit",
                                                            "drop-zone",
                                                            "pawn-on-own-pawn",
                                                            "onto-enemy",
                                                            "drop-gives-check",
                                                            "pinned",
                                                            "king-attacked",
                                                            "check-not-answered",
                                                            "piece-below",
                                                            "placement"};
    // This ties only the count to the enum, with PLACEMENT as its last value: 21 + 1 = 22. Swapped
    // names would still compile.
    static_assert(NAMES.size() == static_cast<size_t>(RefusalReason::PLACEMENT) + 1);
    const auto i = static_cast<size_t>(reason);
    // A negative value turns into a huge index and also falls back to "legal".
    return i < NAMES.size() ? NAMES[i] : "legal";
}

}  // namespace stackmate
