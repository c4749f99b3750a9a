/*
 * Scores a position from one side's view by summing terms per tower, per reserve and per king.
 * Evaluate walks the board, gathers material, reach and the most valuable hanging piece, and hands
 * these sums to CombineTerms, which adds the king, tempo and won-ending terms. CombineTerms takes
 * the sums as arguments, so a caller that keeps them up to date can skip the walk. The attack
 * counts and the attack lists in the view must match the table before either is called.
 */
#include "ai/master/evaluation.h"

#include <algorithm>
#include <cstdlib>

namespace stackmate::master {

namespace {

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
            // An escape square must be empty at its lowest tier, so a square holding a piece of
            // either side does not count, even when no enemy attacks it.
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
            // The king's own square is included here, unlike in KingSafety, so a direct check adds
            // to the pressure as well.
            const int x = king.x + dx, y = king.y + dy;
            if (board.ValidatePos(x, y)) pressure += view.attacks[side][x][y].attacks;
        }
    return pressure * w.kingPressure;
}

// Ranks a player-`owner` pawn on rank x still has to go to reach its promotion rows (0 there).
int RanksToPromotion(int x, int owner, int tiles) {
    // Player 0's rows start at tiles - 3 and player 1's end at rank 2. On the 8x8 board a player-0
    // pawn on rank 3 has 2 ranks left, which TermsOfTower turns into promotionThreat[1], or 70
    // with the committed weights.
    return owner == 0 ? std::max(0, tiles - 3 - x) : std::max(0, x - 2);
}

}  // namespace

TowerTerms TermsOfTower(const Tower& tower, int x, int tiles, const EvalWeights& w) {
    TowerTerms terms;
    const int top = TopTier(tower);
    if (top < 0) return terms;
    for (int tier = 0; tier < top; ++tier) {
        const Piece* p = tower[tier];
        // A covered piece is priced at tier 0 wherever it lies, and its owner may differ from the
        // top's: a covered knight gives its owner 350 * 90 / 100 = 315.
        terms.material[p->owner] += w.pieceOnTier[p->type][0] * w.coveredPercent / 100;
    }
    const Piece* p = tower[top];
    const int owner = p->owner;
    const int value = w.pieceOnTier[p->type][top];
    terms.topOwner = owner;
    // A zero keeps the king from being counted as the hanging piece; CombineTerms handles an
    // attacked king through inCheck.
    terms.topValue = p->type == KING ? 0 : value;
    terms.material[owner] += value;
    if (top >= 1 && tower[top - 1]->owner != owner) terms.material[owner] += w.lockedEnemy;
    if (tiles == 8 && p->type == PAWN) {
        const int left = RanksToPromotion(x, owner, tiles);
        if (left >= 1 && left <= 3) terms.material[owner] += w.promotionThreat[left - 1];
    }
    return terms;
}

int ReserveValue(const UnassignedPieces& reserve, const EvalWeights& w) {
    // Reserve pieces keep their worth while a side has its full count on the board: each
    // capture opens a drop again.
    int value = 0;
    // The king is skipped by starting at PAWN. The division comes last, so rounding happens once
    // per kind: three pawns give 3 * 100 * 95 / 100 = 285.
    for (int kind = PAWN; kind < RESERVE_KINDS; ++kind)
        value += static_cast<int>(reserve.unassigned[kind].size()) * w.pieceOnTier[kind][0] *
                 w.reservePercent / 100;
    return value;
}

namespace {
// The won-ending term of `strong` (see EvalWeights::mopUpMargin).
int MopUp(const BoardView& view, int strong, const EvalWeights& w,
          const std::array<int, 2>& material) {
    const int weak = OtherPlayer(strong);
    if (material[strong] - material[weak] < w.mopUpMargin) return 0;
    const Board& board = view.table;
    if (board.piecesCount[weak] + view.spawnablePieces[weak].PiecesLeft() > w.mopUpPieces) return 0;
    const Vec2i own = board.kingPos[strong], enemy = board.kingPos[weak];
    if (!board.ValidatePos(own) || !board.ValidatePos(enemy)) return 0;
    const int last = board.tiles - 1;
    // Steps from the centre, counted twice so that the even board has a centre too.
    const int fromCentre = std::abs(2 * enemy.x - last) + std::abs(2 * enemy.y - last);
    const int apart = std::abs(own.x - enemy.x) + std::abs(own.y - enemy.y);
    // With tiles = 9, a king in the corner is 16 doubled steps from the centre and gives 15 * 16 /
    // 2 = 120, and one on the centre gives 0. Kings standing side by side are 1 apart and add 6 *
    // (16 - 1) = 90.
    return w.mopUpEdge * fromCentre / 2 + w.mopUpNear * (2 * last - apart);
}
}  // namespace

int CombineTerms(const BoardView& view, int side, const EvalWeights& w,
                 const std::array<int, 2>& material, const std::array<int, 2>& reach, int hanging) {
    std::array<int, 2> total{};
    for (int s = 0; s < 2; ++s)
        total[s] =
            material[s] + reach[s] * w.mobility + KingSafety(view, s, w) + KingPressure(view, s, w);
    const Board& board = view.table;
    const int enemy = OtherPlayer(side);
    // Only `side` pays for a hanging piece: one worth 350 costs 350 * 30 / 100 = 105. With a
    // positive margin at most one of the two MopUp terms can be non-zero.
    int score = total[side] - total[enemy] - hanging * w.hangingPercent / 100 + w.tempo +
                MopUp(view, side, w, material) - MopUp(view, enemy, w, material);
    const Vec2i king = board.kingPos[side];
    if (board.ValidatePos(king) && view.attacks[enemy][king.x][king.y].attacks > 0)
        score -= w.inCheck;
    return score;
}

int Evaluate(const BoardView& view, int side, const EvalWeights& w) {
    const Board& board = view.table;
    const int tiles = board.tiles;
    const int enemy = OtherPlayer(side);
    std::array<int, 2> material{}, reach{};
    int hanging = 0;
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y) {
            const TowerTerms terms = TermsOfTower(board.table[x][y], x, tiles, w);
            if (terms.topOwner < 0) continue;
            material[0] += terms.material[0];
            material[1] += terms.material[1];
            // Mobility counts the squares a top piece reaches.
            reach[terms.topOwner] += static_cast<int>(view.piecesAttacks.At({x, y}).size());
            // The comparison is strict, so a piece attacked as often as it is defended is not
            // hanging, and only the highest value is kept, not a sum.
            if (terms.topOwner == side && terms.topValue > hanging &&
                view.attacks[enemy][x][y].attacks > view.attacks[side][x][y].attacks)
                hanging = terms.topValue;
        }
    // The reserves must be added before CombineTerms, because the won-ending margin is measured on
    // board and reserve together.
    for (int s = 0; s < 2; ++s)
        material[s] += ReserveValue(view.spawnablePieces[s], w);
    return CombineTerms(view, side, w, material, reach, hanging);
}

}  // namespace stackmate::master
