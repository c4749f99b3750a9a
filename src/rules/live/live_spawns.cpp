#include <algorithm>

#include "rules/live/live_position.h"
#include "rules/patterns.h"

namespace stackmate {

namespace {

constexpr Vec2i EXCLUSION_MARKER{-1, -1};

}  // namespace

// The exclusions every spawn square obeys: no full tower, no king on top, a fortress only on
// an empty square and, in the revised rules, no second own pawn in a tower.
bool LivePosition::SpawnExcluded(const Piece* piece, Vec2i square) const {
    const int topTier = GetTowerTier(square);
    if (topTier < 0) return false;
    if (topTier >= 2) return true;
    if (table[square.x][square.y][topTier]->type == KING) return true;
    if (piece->type == FORTRESS) return true;
    return formatType == 2 && piece->type == PAWN && ContainsPawn(square.x, square.y, piece->owner);
}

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

    const Vec2i king = KingSquare(player);
    if (game_state != PLACE_KINGS && OnBoard(king.x, king.y) &&
        attacks[e][king.x][king.y].attacks > 0) {
        for (const Restrictions& line : chessZones)
            for (const Vec2i s : line.GetSpawnRestrictions(player, king)) {
                // The blocking drop obeys the same exclusions as on a board copy (the revised
                // rules' pawn rule is not one of them here).
                if (!OnBoard(s.x, s.y)) continue;
                const int topTier = GetTowerTier(s);
                const Piece* top = topTier >= 0 ? table[s.x][s.y][topTier] : nullptr;
                if (top != nullptr && (topTier >= 2 || top->type == KING ||
                                       piece->type == FORTRESS || top->owner == e))
                    continue;
                result.push_back(s);
            }
        return result;
    }

    if (game_state == FREE_MOVES) {
        int from = 0, to = tiles - 1;
        if (formatType == 2) {
            if (o == 0)
                to = 5;
            else
                from = 3;
        }
        for (int x = from; x <= to; ++x)
            for (int y = 0; y < tiles; ++y) {
                const Vec2i s{x, y};
                if (SpawnExcluded(piece, s)) continue;
                const Piece* top = GetPiece(s);
                if (top != nullptr && top->owner == e && formatType != 2) continue;
                result.push_back(s);
            }
        return result;
    }

    if (piece->type == CAPTAIN) return CAPTAIN_CalculateSpawnPositions(piece);
    const std::vector<Vec2i> checks = CalculateChessSpawns(piece);
    const int from = o == 0 ? 0 : 6, to = o == 0 ? 2 : tiles - 1;
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < tiles; ++y) {
            const Vec2i s{x, y};
            if (SpawnExcluded(piece, s)) continue;
            const Piece* top = GetPiece(s);
            if (top != nullptr && top->owner == e) continue;
            if (std::find(checks.begin(), checks.end(), s) != checks.end()) continue;
            result.push_back(s);
        }
    return result;
}

bool LivePosition::CanSpawn(int currentPlayer, bool scriptAllowsMove) const {
    if (game_state == PLACE_KINGS) return true;
    if (piecesCount[currentPlayer] > MAX_PLACED_PIECES - 1) return false;
    if (game_type == PRACTICE || game_type == BUILDMODE) return true;
    if (KingAttacks(currentPlayer) > 1 || game_state == ENDED) return false;
    if (game_type == TUTORIAL && !scriptAllowsMove) return false;
    return true;
}

std::vector<Vec2i> LivePosition::CAPTAIN_CalculateSpawnPositions(const Piece* piece) const {
    std::vector<Vec2i> result;
    if (piece == nullptr) return result;
    const int o = piece->owner;
    const int from = o == 0 ? 0 : 6, to = o == 0 ? 2 : tiles - 1;
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < tiles; ++y) {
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
    if (piece->type == FORTRESS && TierOf(kings[e]) > 0) return result;
    const int kind = piece->type;
    for (int i = 0; i < 3; ++i)
        for (const Vec3i& step : (*pieceType)[kind].moves[i].pos) {
            if (step.z < 0) continue;
            // Walk outwards from the king against the step: where the piece would reach it.
            WalkStep(king, {-step.x * sign, -step.y}, step.z, tiles, [&](Vec2i s, int) {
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
