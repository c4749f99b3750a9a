/*
 * Works out on which squares a piece may be dropped and whether a side may drop at all.
 * CalculateSpawnPositions takes the first case that fits: free placement, answering a check, the
 * free-moves phase, then an ordinary drop. Ordinary drops give captains a routine of their own and
 * strike the squares found by CalculateChessSpawns from the other kinds' lists. The check case
 * reads attacks and chessZones as they stand, so both must already match the table.
 */
#include "rules/live/live_position.h"
#include "rules/patterns.h"
#include "rules/spawn_squares.h"
#include "rules/square_list.h"

namespace stackmate {

namespace {

// At the front of a result it turns the list into squares that are forbidden. Only the front
// position counts, as SquareOf gives the same pair for a piece that is not on the table.
constexpr Vec2i EXCLUSION_MARKER{-1, -1};

}  // namespace

std::vector<Vec2i> LivePosition::CalculateSpawnPositions(const Piece* piece) const {
    std::vector<Vec2i> result;
    if (piece == nullptr) return result;
    const int o = piece->owner, e = (o + 1) % 2;

    if (game_type == PRACTICE || game_type == BUILDMODE) {
        result.push_back(EXCLUSION_MARKER);
        if (pieces != nullptr)
            for (const Piece* q : *pieces)
                if (TierOf(q) == 2 || piece->type == FORTRESS) result.push_back(SquareOf(q));
        result.push_back(KingSquare(0));
        return result;
    }

    // The king is that of the side to move while e comes from the piece's owner, so this test
    // presumes a piece of the side to move. OnBoard must precede the attacks lookup, because a
    // missing king has no valid index.
    const Vec2i king = KingSquare(player);
    if (game_state != PLACE_KINGS && OnBoard(king.x, king.y) &&
        attacks[e][king.x][king.y].attacks > 0) {
        for (const Restrictions& line : chessZones)
            for (const Vec2i s : line.GetSpawnRestrictions(player, king))
                // The blocking drop obeys the same exclusions as on a board copy (the revised
                // rules' pawn rule is not one of them).
                if (OnBoard(s.x, s.y) && !BlockingSpawnExcluded(table[s.x][s.y], *piece))
                    result.push_back(s);
        return result;
    }

    // This phase returns before the captain and chess-square rules, so neither applies to it.
    // Towers topped by the enemy are open only in format 2.
    if (game_state == FREE_MOVES) {
        const RankRange ranks = DropRanks(o, tiles, formatType);
        for (int x = ranks.from; x <= ranks.to; ++x)
            for (int y = 0; y < tiles; ++y) {
                const Vec2i s{x, y};
                if (SpawnExcluded(table[x][y], *piece, formatType == 2)) continue;
                const Piece* top = GetPiece(s);
                if (top != nullptr && top->owner == e && formatType != 2) continue;
                result.push_back(s);
            }
        return result;
    }

    if (piece->type == CAPTAIN) return CAPTAIN_CalculateSpawnPositions(piece);
    // Squares from which the dropped piece would reach the enemy king are removed below.
    const std::vector<Vec2i> checks = CalculateChessSpawns(piece);
    const RankRange home = HomeRanks(o, tiles);
    for (int x = home.from; x <= home.to; ++x)
        for (int y = 0; y < tiles; ++y) {
            const Vec2i s{x, y};
            if (SpawnExcluded(table[x][y], *piece, formatType == 2)) continue;
            const Piece* top = GetPiece(s);
            if (top != nullptr && top->owner == e) continue;
            if (Contains(checks, s)) continue;
            result.push_back(s);
        }
    return result;
}

bool LivePosition::CanSpawn(int currentPlayer, bool scriptAllowsMove) const {
    if (game_state == PLACE_KINGS) return true;
    // Tested before the practice and build modes, so the limit binds there too; only king
    // placement skips it.
    if (piecesCount[currentPlayer] > MAX_PLACED_PIECES - 1) return false;
    if (game_type == PRACTICE || game_type == BUILDMODE) return true;
    // One drop can block a single attack, so two or more forbid dropping, while exactly one leaves
    // the blocking squares.
    if (KingAttacks(currentPlayer) > 1 || game_state == ENDED) return false;
    if (game_type == TUTORIAL && !scriptAllowsMove) return false;
    return true;
}

std::vector<Vec2i> LivePosition::CAPTAIN_CalculateSpawnPositions(const Piece* piece) const {
    std::vector<Vec2i> result;
    if (piece == nullptr) return result;
    const int o = piece->owner;
    const RankRange home = HomeRanks(o, tiles);
    for (int x = home.from; x <= home.to; ++x)
        for (int y = 0; y < tiles; ++y) {
            // A captain above tier 0 moves by the row of the piece beneath it, hence the king test
            // on the current top, one tier up. On an empty square its own tier-0 steps decide.
            const int topTier = GetTowerTier({x, y});
            if (topTier >= 0) {
                const Piece* top = table[x][y][topTier];
                if (topTier < 2 && top->type != KING && top->owner == o &&
                    IsPieceAttackingKing(top, 1) == 0)
                    result.push_back({x, y});
            } else if (!CaptainHitsKing(o, x, y)) {
                result.push_back({x, y});
            }
        }
    return result;
}

bool LivePosition::CaptainHitsKing(int currentPlayer, int x, int y) const {
    const Vec2i king = KingSquare((currentPlayer + 1) % 2);
    const int sign = ForwardSign(currentPlayer);
    // Compares just the first square of each step. For player 0, step 1,0 from (3,4) hits a king
    // on (4,4).
    for (const Vec3i& step : (*pieceType)[CAPTAIN].moves[0].pos)
        if (Vec2i{x + step.x * sign, y + step.y} == king) return true;
    return false;
}

std::vector<Vec2i> LivePosition::CalculateChessSpawns(const Piece* piece) const {
    std::vector<Vec2i> result;
    if (piece == nullptr) return result;
    const int o = piece->owner, e = OtherPlayer(o), sign = ForwardSign(o);
    const Vec2i king = KingSquare(e);
    if (!OnBoard(king.x, king.y)) return result;
    // A fortress enters an occupied square only when a lone enemy piece stands there, so it cannot
    // threaten a king on a higher tier.
    if (piece->type == FORTRESS && TierOf(kings[e]) > 0) return result;
    const int kind = piece->type;
    for (int i = 0; i < 3; ++i)
        for (const Vec3i& step : (*pieceType)[kind].moves[i].pos) {
            if (step.z < 0) continue;
            // Walk outwards from the king against the step: where the piece would reach it.
            WalkStep(king, {-step.x * sign, -step.y}, step.z, tiles, [&](Vec2i s, int) {
                // With tier 0 on top, the drop would land on tier 1, so tier-0 steps count only if
                // both tiers are additive. An empty square means landing on tier 0, where only i
                // == 0 applies. Any occupied square ends the walk, as it would block the line from
                // farther out.
                const int h = GetTowerTier(s);
                if (IsPositionOnSpawn(s, o)) {
                    if (h >= 0) {
                        if (IsMoveAdditive(*pieceType, kind, i, h + 1)) result.push_back(s);
                        return Walk::STOP;
                    }
                    if (i == 0) result.push_back(s);
                    return Walk::NEXT;
                }
                return h >= 0 ? Walk::STOP : Walk::NEXT;
            });
        }
    return result;
}

}  // namespace stackmate
