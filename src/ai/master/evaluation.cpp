#include "ai/master/evaluation.h"

#include <algorithm>

namespace stackmate::master {

namespace {

struct SideTerms {
    int material = 0;
    int mobility = 0;
    int king = 0;
    int hanging = 0;  // the most valuable own top piece attacked more than defended
};

// Attacks of `side` on the squares around `king`, the king's escape squares and the boxed term.
int KingSafety(const BoardView& view, int side, const EvalWeights& w) {
    const Board& board = view.table;
    const int enemy = OtherPlayer(side);
    const Vec2i king = board.kingPos[side];
    if (!board.ValidatePos(king)) return 0;
    int score = 0, escapes = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int x = king.x + dx, y = king.y + dy;
            if (!board.ValidatePos(x, y)) continue;
            const int enemyAttacks = view.attacks[enemy][x][y].attacks;
            score -= w.kingZoneAttack * enemyAttacks;
            if (enemyAttacks == 0 && board.table[x][y][0] == nullptr) ++escapes;
        }
    score += w.kingEscape * escapes;
    if (escapes == 0) score -= w.kingBoxed;
    return score;
}

int KingPressure(const BoardView& view, int side, const EvalWeights& w) {
    const Board& board = view.table;
    const Vec2i king = board.kingPos[OtherPlayer(side)];
    if (!board.ValidatePos(king)) return 0;
    int pressure = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = king.x + dx, y = king.y + dy;
            if (board.ValidatePos(x, y)) pressure += view.attacks[side][x][y].attacks;
        }
    return pressure * w.kingPressure;
}

// Ranks a player-`owner` pawn on rank x still has to go to reach its promotion rows (0 there).
int RanksToPromotion(int x, int owner, int tiles) {
    return owner == 0 ? std::max(0, tiles - 3 - x) : std::max(0, x - 2);
}

}  // namespace

int Evaluate(const BoardView& view, int side, const EvalWeights& w) {
    const Board& board = view.table;
    const int tiles = board.tiles;
    std::array<SideTerms, 2> t{};

    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y) {
            const Tower& tower = board.table[x][y];
            const int top = TopTier(tower);
            if (top < 0) continue;
            for (int tier = 0; tier < top; ++tier) {
                const Piece* p = tower[tier];
                t[p->owner].material += w.pieceOnTier[p->type][0] * w.coveredPercent / 100;
            }
            const Piece* p = tower[top];
            const int owner = p->owner;
            const int value = w.pieceOnTier[p->type][top];
            t[owner].material += value;
            if (top >= 1 && tower[top - 1]->owner != owner) t[owner].material += w.lockedEnemy;
            // Mobility counts the squares a top piece reaches.
            t[owner].mobility += static_cast<int>(view.piecesAttacks.At({x, y}).size());
            if (p->type == KING) continue;
            const int attackers = view.attacks[OtherPlayer(owner)][x][y].attacks;
            const int defenders = view.attacks[owner][x][y].attacks;
            if (attackers > defenders && value > t[owner].hanging) t[owner].hanging = value;
            if (tiles == 8 && p->type == PAWN) {
                const int left = RanksToPromotion(x, owner, tiles);
                if (left >= 1 && left <= 3) t[owner].material += w.promotionThreat[left - 1];
            }
        }

    for (int s = 0; s < 2; ++s) {
        // Reserve pieces keep their worth while a side has its full count on the board: each
        // capture opens a drop again.
        const UnassignedPieces& reserve = view.spawnablePieces[s];
        for (int kind = PAWN; kind < RESERVE_KINDS; ++kind)
            t[s].material += static_cast<int>(reserve.unassigned[kind].size()) *
                             w.pieceOnTier[kind][0] * w.reservePercent / 100;
        t[s].mobility *= w.mobility;
        t[s].king = KingSafety(view, s, w) + KingPressure(view, s, w);
    }

    const int enemy = OtherPlayer(side);
    int score = (t[side].material - t[enemy].material) + (t[side].mobility - t[enemy].mobility) +
                (t[side].king - t[enemy].king) - t[side].hanging * w.hangingPercent / 100 + w.tempo;
    const Vec2i king = board.kingPos[side];
    if (board.ValidatePos(king) && view.attacks[enemy][king.x][king.y].attacks > 0)
        score -= w.inCheck;
    return score;
}

}  // namespace stackmate::master
