// Why a drop (or a placement) is refused: the tests of the form's drop squares, in the order a
// player meets them (the reserve, the count, check, the ranks, the tower, the enemy king).
#include <algorithm>

#include "rules/patterns.h"
#include "rules/refusal_parts.h"
#include "rules/spawn_squares.h"

namespace stackmate::refusal {

namespace {

bool Has(const std::vector<Vec2i>& squares, Vec2i s) {
    return std::find(squares.begin(), squares.end(), s) != squares.end();
}

// The towers no drop goes to: a king on top, a full tower, any tower for a fortress.
Refusal TowerRefusal(const Position& position, const Piece& piece, Vec2i to) {
    const auto [top, topTier] = position.table.GetPieceWithTier(to.x, to.y);
    if (top == nullptr) return {};
    if (top->type == KING) {
        Refusal r = Because(RefusalReason::ONTO_KING);
        NameTop(r, position, to);
        return r;
    }
    if (topTier >= 2) {
        Refusal r = Because(RefusalReason::TOWER_FULL);
        NameSquare(r, to, topTier);
        return r;
    }
    if (piece.type == FORTRESS) {
        Refusal r = Because(RefusalReason::FORTRESS_NOT_ON_GROUND);
        NameTop(r, position, to);
        return r;
    }
    return {};
}

Refusal OntoEnemy(const Position& position, Vec2i to) {
    Refusal r = Because(RefusalReason::ONTO_ENEMY);
    NameTop(r, position, to);
    return r;
}

Refusal GivesCheck(const Position& position, int owner) {
    Refusal r = Because(RefusalReason::DROP_GIVES_CHECK);
    NameTop(r, position, position.table.kingPos[OtherPlayer(owner)]);
    return r;
}

Refusal CheckNotAnswered(const Position& position, int owner) {
    Refusal r = Because(RefusalReason::CHECK_NOT_ANSWERED);
    NameCheckers(r, position, owner);
    return r;
}

// In check by one step: only a drop between the king and a ray's piece, on the own first three
// ranks, answers it.
Refusal BlockingDrop(const Position& position, const Piece& piece, Vec2i to) {
    const int owner = piece.owner;
    if (Refusal r = TowerRefusal(position, piece, to); r.Refused()) return r;
    const Piece* top = position.table.GetPiece(to.x, to.y);
    const bool enemyTop = top != nullptr && top->owner != owner;
    if (enemyTop && position.formatType != REVISED_FORMAT) return OntoEnemy(position, to);
    const Vec2i king = position.table.kingPos[owner];
    std::vector<Vec2i> blocking, between;
    for (const Restrictions& line : position.chessZones[owner]) {
        line.AppendSpawnRestrictions(owner, king, blocking);
        // The line's squares short of the attacker (a leap's line has none).
        std::vector<Vec2i> squares;
        line.AppendLineSquares(king, squares);
        if (!squares.empty()) between.insert(between.end(), squares.begin(), squares.end() - 1);
    }
    if (!enemyTop && Has(blocking, to)) return {};
    if (!enemyTop && Has(between, to))
        return Because(RefusalReason::DROP_ZONE, RefusalCase::CHECK_BLOCKING_RANKS);
    return CheckNotAnswered(position, owner);
}

// The live placement of a captain: on an own tower only where, moving as the piece below it,
// it would not reach the enemy king; on an empty square only where its own steps do not land
// on the enemy king.
Refusal CaptainPlacement(const Position& position, const Piece& piece, Vec2i to) {
    const auto [top, topTier] = position.table.GetPieceWithTier(to.x, to.y);
    if (top == nullptr) {
        if (position.CaptainHitsKing(piece.owner, to.x, to.y))
            return GivesCheck(position, piece.owner);
        return {};
    }
    if (Refusal r = TowerRefusal(position, piece, to); r.Refused()) return r;
    if (top->owner != piece.owner) return OntoEnemy(position, to);
    if (position.ReachesKing(top, to.x, to.y, topTier + 1, nullptr) != 0)
        return GivesCheck(position, piece.owner);
    return {};
}

}  // namespace

Refusal ExplainDrop(const Position& position, const RefusalContext& context,
                    const TurnQuery& turn) {
    if (context.phase == ENDED) return Because(RefusalReason::GAME_OVER);
    const int owner = turn.owner;
    if (owner != context.side) return Because(RefusalReason::NOT_YOUR_TURN);
    if (context.inReserve <= 0)
        return Because(position.formatType == SMALL_BOARD_FORMAT ? RefusalReason::NO_DROPS
                                                                 : RefusalReason::RESERVE_EMPTY);
    const bool freely = context.mode == PRACTICE || context.mode == BUILDMODE;
    // The placement opens with the king, and the king is brought in only then.
    if (!freely && (context.phase == PLACE_KINGS) != (turn.kind == KING))
        return Because(RefusalReason::PLACEMENT, RefusalCase::KING_FIRST);
    const bool placing = context.phase != FREE_MOVES;
    if (context.phase != PLACE_KINGS && position.table.piecesCount[owner] >= MAX_PLACED_PIECES)
        return placing ? Because(RefusalReason::PLACEMENT, RefusalCase::PLACEMENT_COMPLETE)
                       : Because(RefusalReason::PIECE_LIMIT);
    const Vec2i to = turn.to;
    if (!position.table.ValidatePos(to)) return Because(RefusalReason::OUT_OF_REACH);
    if (freely) return FreePlacement(position, turn.kind, nullptr, to);

    Piece piece;
    piece.type = turn.kind;
    piece.owner = owner;
    const int checks = context.phase == PLACE_KINGS ? 0 : position.KingAttacks(owner);
    if (checks > 1) return CheckNotAnswered(position, owner);
    if (checks == 1) return BlockingDrop(position, piece, to);

    const int tiles = position.table.tiles;
    const RankRange ranks =
        placing ? HomeRanks(owner, tiles) : DropRanks(owner, tiles, position.formatType);
    if (to.x < ranks.from || to.x > ranks.to)
        return placing ? Because(RefusalReason::PLACEMENT, RefusalCase::HOME_ROWS)
                       : Because(RefusalReason::DROP_ZONE, RefusalCase::OWN_SIX_RANKS);
    const bool live = form::Live(position.Form());
    if (live && placing && piece.type == CAPTAIN) return CaptainPlacement(position, piece, to);

    if (Refusal r = TowerRefusal(position, piece, to); r.Refused()) return r;
    const Board::Tower& tower = position.table.table[to.x][to.y];
    if (position.formatType == REVISED_FORMAT && piece.type == PAWN && HoldsPawnOf(tower, owner)) {
        Refusal r = Because(RefusalReason::PAWN_ON_OWN_PAWN);
        for (int z = 0; z < TOWER_TIERS; ++z)
            if (tower[z] != nullptr && tower[z]->type == PAWN && tower[z]->owner == owner) {
                NameCell(r, position, {to.x, to.y, z});
                break;
            }
        return r;
    }
    // The live placement never stacks on an enemy piece; a board copy's follows the format.
    const bool enemyTops = position.formatType == REVISED_FORMAT && !(live && placing);
    const Piece* top = position.table.GetPiece(to.x, to.y);
    if (top != nullptr && top->owner != owner && !enemyTops) return OntoEnemy(position, to);
    const bool removesChecks = placing || form::ChessSpawnRemovalInFreePlay(position.Form());
    if (removesChecks && Has(position.CalculateChessSpawns(&piece), to))
        return GivesCheck(position, owner);
    return {};
}

}  // namespace stackmate::refusal
