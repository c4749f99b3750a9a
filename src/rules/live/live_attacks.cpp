/*
 * Works out which squares a side attacks and, from that, which lines give check and which pieces
 * are pinned. CalculateAttacksMatrix rebuilds one side's cells from its top pieces and collects
 * the check lines and General records on the way. The pin, check and count queries read those
 * stored results, so they are right only after the matrix has been rebuilt for the current
 * position. IsPieceAttackingKing is independent of the matrix: it walks the piece's steps over the
 * table itself.
 */
#include <algorithm>
#include <cstdlib>

#include "rules/live/live_position.h"
#include "rules/patterns.h"

namespace stackmate {

// Returns whether the enemy king is attacked. One call refreshes one side's cells, so both sides
// need a call after a change. While kings are being placed it returns false and leaves the old
// data untouched.
bool LivePosition::CalculateAttacksMatrix(int currentPlayer) {
    if (game_state == PLACE_KINGS) return false;
    const int enemy = (currentPlayer + 1) % 2;
    for (auto& rank : attacks[currentPlayer])
        for (Attack& cell : rank)
            cell.Reset();
    // One list serves both sides, so it holds the check lines made by the side computed last. The
    // General records are kept per threatened side, hence the enemy's index.
    chessZones.clear();
    GeneralBugs[enemy].clear();
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y) {
            const Piece* top = GetPiece(x, y);
            if (top != nullptr && top->owner == currentPlayer) CalculateAttacks(top);
        }
    // Revised rules: a piece of this side covered by the enemy king attacks from under it.
    const Vec2i k = KingSquare(enemy);
    if (formatType == 2 && OnBoard(k.x, k.y)) {
        const int kingTier = TierOf(kings[enemy]);
        if (kingTier >= 1) {
            const Piece* below = table[k.x][k.y][kingTier - 1];
            if (below != nullptr && below->owner == currentPlayer) CalculateAttacks(below);
        }
    }
    return OnBoard(k.x, k.y) && attacks[currentPlayer][k.x][k.y].attacks > 0;
}

// Adds to the cells without clearing them, so a second call for the same piece would count its
// attacks twice.
void LivePosition::CalculateAttacks(const Piece* piece) {
    const Vec3i p = PositionOf(piece);
    if (p.z < 0 || !OnBoard(p.x, p.y)) return;
    const int o = piece->owner, e = OtherPlayer(o);
    const int kind = EffectiveKind(piece, {p.x, p.y}, p.z);
    // For these pieces a tower of two or more, or a lone enemy piece other than the king, ends the
    // ray before the square is counted.
    const bool picky = piece->type == FORTRESS || (piece->type == KING && formatType == 2);
    const Vec2i enemyKing = KingSquare(e);
    ForEachPatternStep((*pieceType)[kind], p.z, [&](int u, Vec3i step) {
        const int r = step.z;
        if (r < 0) return;
        const Vec2i d = StepDirection(step, o);
        const auto code = Attack::EncodeDirections(d.x, d.y);
        const bool general = IsGeneralBlockable(kind, u);
        WalkStep({p.x, p.y}, d, r, tiles, [&](Vec2i n, int k) {
            const Vec2i blocker = GeneralBlockingSquare(n, o);
            if (general && IsPiece(blocker)) {
                // A lone blocker in front of its king is pinned by the General. The record holds
                // the blocker's square as `direction` and the General's square as the two limits,
                // which CalculateMoves reads as the one destination left to the blocker. A blocker
                // on a tower is not recorded, since another piece stays behind when it leaves.
                if (n == enemyKing && GetTowerTier(blocker) == 0)
                    GeneralBugs[e].emplace_back(blocker, p.x, p.y);
                return Walk::STOP;
            }
            const int topTier = GetTowerTier(n);
            const Piece* top = topTier >= 0 ? table[n.x][n.y][topTier] : nullptr;
            if (picky && top != nullptr) {
                if (topTier > 0) return Walk::STOP;
                if (top->owner == e && top->type != KING) return Walk::STOP;
            }
            Attack& cell = attacks[o][n.x][n.y];
            // Steps with r = 0 have no ray to continue, and a square walked at k > r lies past the
            // range, so both count as attacks without leaving a direction for the pin search.
            if (r >= 1 && k <= r) cell.AddDirection(code);
            if (top != nullptr && top->type == KING && top->owner == e) {
                // Records the square halfway along a two-rank General step, where a piece can
                // block the check. From (2,4) with d = (2,0) the king stands on (4,4) and the
                // record names (3,4).
                if (kind == GENERAL && std::abs(d.x) == 2)
                    GeneralBugs[e].emplace_back(Vec2i{p.x + d.x / 2, p.y + d.y}, 0, 0);
                chessZones.push_back(CalculateChessArea(n, {p.x, p.y}, {d.x, d.y, r}));
            }
            cell.attacks += 1;
            return top != nullptr && r > 0 ? Walk::STOP : Walk::NEXT;
        });
    });
}

// The squares that answer a check. A step with r = 0 cannot be blocked, so only the attacker's
// square is given; a ray gives its direction and an interval on x, or on y when the ray keeps x
// constant. Attacker (1,3), king (4,6), direction (1,1): limits 1 and 4.
Restrictions LivePosition::CalculateChessArea(Vec2i kingPos, Vec2i piecePos, Vec3i move) {
    if (move.z == 0) return Restrictions(piecePos, 0, 0);
    if (move.x != 0)
        return Restrictions(Vec2i{move.x, move.y}, std::min(kingPos.x, piecePos.x),
                            std::max(kingPos.x, piecePos.x));
    return Restrictions(Vec2i{0, move.y}, std::min(kingPos.y, piecePos.y),
                        std::max(kingPos.y, piecePos.y));
}

// Returns 0 for no reach, 1 for a reach that cannot be interposed and 2 for one across empty
// squares; `dir` is the step's direction, or {0, 0} with 0. `upTier` reads the piece as if it
// stood that many tiers higher.
int LivePosition::IsPieceAttackingKing(const Piece* piece, Vec2i& dir, int upTier) const {
    dir = {0, 0};
    if (piece == nullptr) return 0;
    const Vec3i p = PositionOf(piece);
    const int t = p.z + upTier;
    if (t < 0 || t > 2 || !OnBoard(p.x, p.y)) return 0;
    int kind = piece->type;
    // A captain on a tower moves as the piece directly under the tier being asked about, so the
    // lookup uses t, not the actual tier.
    if (kind == CAPTAIN && t > 0 && table[p.x][p.y][t - 1] != nullptr)
        kind = table[p.x][p.y][t - 1]->type;
    const Piece* king = kings[(piece->owner + 1) % 2];
    if (king == nullptr) return 0;
    int result = 0;
    ForEachPatternStep((*pieceType)[kind], t, [&](int, Vec3i step) {
        const int r = step.z;
        if (result != 0 || r < 0) return;
        const Vec2i d = StepDirection(step, piece->owner);
        WalkStep({p.x, p.y}, d, r, tiles, [&](Vec2i n, int k) {
            const Piece* top = GetPiece(n);
            if (top == nullptr) return Walk::NEXT;
            if (top != king || (piece->type == FORTRESS && TierOf(king) > 0)) return Walk::STOP;
            dir = d;
            result = (r != 0 && k != 1) ? 2 : 1;  // 2: reached over at least one empty square
            return Walk::STOP;
        });
    });
    return result;
}

int LivePosition::IsPieceAttackingKing(const Piece* piece, int upTier) const {
    Vec2i dir;
    return IsPieceAttackingKing(piece, dir, upTier);
}

bool LivePosition::ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const {
    const Vec2i k = KingSquare(currentPlayer);
    if (!OnBoard(k.x, k.y)) return false;
    return LineContinuesToKing(coords, direction, k,
                               [this](int x, int y) { return IsPiece(x, y); });
}

// Finds the line a piece is pinned on. For each direction that attacks the square and leads on to
// the king, it steps back to the first piece, the attacker, and checks that its range would span
// the gap. Attacker (1,4), king (5,4): the distance is 4, so a range of 3 pins with limits 1 and
// 5, while a range of 2 does not.
std::optional<Restrictions> LivePosition::GetRestrictions(int currentPlayer, Vec2i coords) const {
    if (!OnBoard(coords.x, coords.y)) return std::nullopt;
    const int enemy = (currentPlayer + 1) % 2;
    for (const Vec2i d : attacks[enemy][coords.x][coords.y].GetDirections()) {
        if (!ContinuesToKing(currentPlayer, coords, d)) continue;
        Vec2i a = coords;
        do {
            a = {a.x - d.x, a.y - d.y};
        } while (OnBoard(a.x, a.y) && !IsPiece(a));
        if (!OnBoard(a.x, a.y)) return std::nullopt;  // a stale matrix: no attacker behind
        const int tierA = GetTowerTier(a);
        const Piece* attacker = table[a.x][a.y][tierA];
        const int kind = EffectiveKind(attacker, a, tierA);
        int t = tierA;
        // A tier without steps of its own falls back to the next lower one that has some; the
        // first step listed there supplies the range.
        while (t >= 0 && (*pieceType)[kind].moves[t].pos.empty())
            --t;
        if (t < 0) return std::nullopt;
        const int range = (*pieceType)[kind].moves[t].pos.front().z;
        const Vec2i k = KingSquare(currentPlayer);
        const int distance = d.x != 0 ? std::abs(a.x - k.x) : std::abs(a.y - k.y);
        if (distance - 1 > range) return std::nullopt;
        if (d.x != 0) return Restrictions(d, std::min(a.x, k.x), std::max(a.x, k.x));
        return Restrictions(d, std::min(a.y, k.y), std::max(a.y, k.y));
    }
    return std::nullopt;
}

Restrictions LivePosition::CreateRestriction(int currentPlayer, Vec2i direction,
                                             Vec2i coords) const {
    const Vec2i k = KingSquare(currentPlayer);
    if (direction.x != 0)
        return Restrictions(direction, std::min(coords.x, k.x), std::max(coords.x, k.x));
    return Restrictions(direction, std::min(coords.y, k.y), std::max(coords.y, k.y));
}

// True when a move of `player` to newPos leaves at least one check line unanswered, so with two
// lines the square must satisfy both.
bool LivePosition::NotInChessZone(Vec2i newPos) const {
    const auto& bugs = GeneralBugs[player];
    // Stepping onto the recorded General square blocks that check. The sizes are cast to int
    // because an unsigned 1 - 2 would wrap to a huge number and fail the test.
    if (!bugs.empty() && static_cast<int>(chessZones.size()) - static_cast<int>(bugs.size()) <= 1 &&
        bugs.front().direction == newPos)
        return false;
    const Vec2i k = KingSquare(player);
    for (const Restrictions& line : chessZones)
        if (!line.IsMoveAllowed(k, newPos)) return true;
    return false;
}

bool LivePosition::IsPieceAttacked(int currentPlayer, Vec2i pos) const {
    return OnBoard(pos.x, pos.y) && attacks[(currentPlayer + 1) % 2][pos.x][pos.y].attacks > 0;
}

std::vector<Vec2i> LivePosition::GetAttackDirections(int currentPlayer, Vec2i pos) const {
    if (!OnBoard(pos.x, pos.y)) return {};
    return attacks[currentPlayer][pos.x][pos.y].GetDirections();
}

int LivePosition::GetPositionAttacks(int currentPlayer, Vec2i pos) const {
    if (!OnBoard(pos.x, pos.y)) return 0;
    return attacks[currentPlayer][pos.x][pos.y].attacks;
}

std::vector<Piece*> LivePosition::GetAttackedPieces(int currentPlayer) const {
    std::vector<Piece*> result;
    if (pieces == nullptr) return result;
    const int enemy = (currentPlayer + 1) % 2;
    for (Piece* piece : *pieces) {
        if (piece->owner != currentPlayer) continue;
        const Vec2i s = SquareOf(piece);
        if (GetPiece(s) != piece) continue;
        // Equal counts are not listed: 1 own attack against 2 is, 2 against 2 is not.
        if (attacks[currentPlayer][s.x][s.y].attacks < attacks[enemy][s.x][s.y].attacks)
            result.push_back(piece);
    }
    return result;
}

AttackTrades LivePosition::GetAttackTrades(int currentPlayer) const {
    // Zero-filled, so squares beyond `tiles` read 0 on a smaller board.
    AttackTrades trades{};
    const int enemy = (currentPlayer + 1) % 2;
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y)
            trades[x][y] = attacks[currentPlayer][x][y].attacks - attacks[enemy][x][y].attacks;
    return trades;
}

}  // namespace stackmate
