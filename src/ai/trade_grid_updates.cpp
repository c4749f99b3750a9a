// How a candidate move changes the trade grid, and the first generation's score of a grid.
#include <algorithm>
#include <cstdlib>

#include "ai/ai.h"
#include "rules/live/live_position.h"
#include "rules/square_list.h"

namespace stackmate {
// A square listed twice changes twice. At does not check bounds, so the squares must lie on the
// table.
void AI::UpdateTrades(TradeGrid& grid, const std::vector<Vec2i>& squares, int points) const {
    for (const Vec2i s : squares)
        At(grid, s) += points;
}

// Walks a ray from pos in each direction, adding points up to and including the first occupied
// square. The origin does not block, and pos itself is not changed.
void AI::UpdateRangeAttacks(TradeGrid& grid, Vec2i pos, const std::vector<Vec2i>& directions,
                            int points, Vec2i origin) const {
    const Piece* moving = pos != origin ? host_->GetPiece(origin) : nullptr;
    const bool fromTower = moving != nullptr && host_->TierOf(moving) >= 1;
    for (const Vec2i d : directions) {
        if (fromTower) {
            // The piece leaves a tower, so the square it leaves stays occupied: a ray towards
            // the destination along the move's own line is not opened. The move's direction is
            // the sign of each component, so that every one of the eight lines (towards either
            // side, and the anti-diagonals too) is recognised.
            const Vec2i b{pos.x - origin.x, pos.y - origin.y};
            const Vec2i unit{(b.x > 0) - (b.x < 0), (b.y > 0) - (b.y < 0)};
            // A move from (2,2) to (5,5) has unit (1,1) and skips that ray beyond pos; a jump of
            // (1,2) has the same unit but is no line, so it skips nothing.
            const bool line = b.x == 0 || b.y == 0 || std::abs(b.x) == std::abs(b.y);
            if (unit == d && line) continue;
        }
        for (Vec2i s{pos.x + d.x, pos.y + d.y}; ValidatePos(s); s = {s.x + d.x, s.y + d.y}) {
            At(grid, s) += points;
            if (s != origin && host_->GetPiece(s) != nullptr) break;
        }
    }
}

void AI::UpdateRangeAttacks(TradeGrid& grid, Vec2i pos, int currentPlayer, int points,
                            Vec2i origin) const {
    std::vector<Vec2i> directions = host_->GetAttackDirections(currentPlayer, pos);
    const Vec2i step{pos.x - origin.x, pos.y - origin.y};
    // The step is compared unreduced: from (4,4) to (4,6) it is (0,2), not (0,1). Looking in
    // directions first keeps a ray's points from being added twice.
    if (!Contains(directions, step) &&
        Contains(host_->GetAttackDirections(currentPlayer, origin), step))
        directions.push_back(step);
    UpdateRangeAttacks(grid, pos, directions, points, origin);
}

// Splits the squares the king attacks: each is either returned or has its grid value corrected by
// one, down for the own king and up for the enemy's. The candidate's changes must already be in
// grid, since they are measured against attackTrades.
std::vector<Vec2i> AI::UpdateKingAttacks(int currentPlayer, TradeGrid& grid) const {
    std::vector<Vec2i> result;
    const Vec2i kingSquare = kingsPos[currentPlayer];
    const Piece* king = host_->GetPiece(kingSquare);
    if (king == nullptr) return result;
    const int other = (currentPlayer + 1) % 2;
    for (const Vec2i s : host_->GetPieceAttacks(king, {kingSquare.x, kingSquare.y, 0})) {
        const int delta = At(grid, s) - At(attackTrades, s);
        const int h = host_->GetPositionAttacks(other, s);
        // Grid 1 against 2 in attackTrades gives delta -1, so the square is returned and its grid
        // value stays.
        if (delta < 0 || (delta == 0 && h <= 0))
            result.push_back(s);
        else
            At(grid, s) += currentPlayer == player ? -1 : 1;
    }
    return result;
}

void AI::UpdateSubpiecesAttacks(TradeGrid& grid) const {
    if (difficulty < 4) return;
    for (const Piece* enemy : movableEnemyPieces) {
        const Piece* below = host_->GetSubpiece(enemy);
        if (below == nullptr || below->owner == player) continue;
        const std::vector<Vec2i> belowMoves = host_->CalculateMoves(below);
        std::vector<Vec2i> done;
        for (const Vec2i s : host_->CalculateMoves(enemy)) {
            // Only squares that both the enemy piece and the one beneath it can reach lose a
            // point, once each even if the list repeats them.
            if (Contains(done, s) || !Contains(belowMoves, s)) continue;
            done.push_back(s);
            At(grid, s) -= 1;
        }
    }
}

// Below difficulty 5 the sums are plain piece counts; from 5 on they are weighted by type.
int AI::Value(const Piece* piece) const {
    return difficulty < 5 ? 1 : pieceScore[piece->type];
}

PlannedMove AI::CalculateMoveScore(const TradeGrid& grid, const Piece* movedPiece) {
    TS_moves += 1;
    PlannedMove c;
    // A mover on the ground leaves its square empty, so the attacked sum omits it; from tier 1 up
    // the square stays occupied and counts.
    const bool moverCounted = movedPiece != nullptr && host_->TierOf(movedPiece) >= 1;
    auto counted = [&](const Piece* p) {
        return p != nullptr && p->owner == player && (p != movedPiece || moverCounted);
    };
    for (int x = 0; x < tiles; ++x) {
        for (int y = 0; y < tiles; ++y) {
            const Vec2i s{x, y};
            if (s == kingsPos[player]) continue;
            const Piece* p = host_->GetPiece(s);
            const int g = grid[x][y];
            if (g < 0) {
                c.dangerZones += 1;
                if (counted(p)) c.attackedPieces += Value(p);
            } else if (g > 0) {
                c.safeZones += 1;
                if (p != nullptr) {
                    if (p->owner == player)
                        c.protectedPieces += Value(p);
                    else
                        c.attackedEnemyPieces += Value(p);
                }
            } else if (host_->IsPieceAttacked(player, s) && counted(p)) {
                // Two attacks from each side cancel to 0, yet the piece is contested, so its value
                // goes into both sums.
                c.attackedPieces += Value(p);
                c.protectedPieces += Value(p);
            }
        }
    }
    return c;
}

}  // namespace stackmate
