// The position's attack matrix, check lines, pins and General records.
#include "rules/position.h"

#include <algorithm>
#include <cstdlib>

#include "rules/patterns.h"

namespace stackmate {

Position::Position(RuleForm form, int tiles, int formatType, const RulePatterns* patterns)
    : table(tiles), formatType(formatType), form_(form) {
    // The setter swaps a null table for the empty one, so patterns_ is never null.
    SetPatterns(patterns);
}

bool Position::IsMoveAdditive(int type, int i, int tier) const {
    return stackmate::IsMoveAdditive(Patterns(), type, i, tier);
}

// Clears only the matrix. AddAttacks appends to chessZones and GeneralBugs, so a full
// recomputation has to empty those lists as well.
void Position::ResetAttacks() {
    for (AttackLayer& layer : attacks)
        for (auto& rank : layer)
            for (Attack& cell : rank)
                cell.Reset();
}

// An empty square is stored as a null piece with tier -1. The snapshot goes stale when the table
// changes, until this or CaptureTop runs again.
void Position::CaptureTops() {
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const Board::Tower& t = table.table[x][y];
            const int tier = TopTier(t);
            tops_[x][y] = {tier < 0 ? nullptr : t[tier], tier};
        }
}

void Position::CaptureTop(Vec2i square) {
    const Board::Tower& t = table.table[square.x][square.y];
    const int tier = TopTier(t);
    tops_[square.x][square.y] = {tier < 0 ? nullptr : t[tier], tier};
}

// Walks each compiled step of the piece's row and marks what it reaches for the owner. Tops come
// from the snapshot, while the kind under the piece and the enemy king's square come from the live
// table, so both must describe the same position.
void Position::AddAttacks(const Piece* piece, int type, int x, int y, int z,
                          std::vector<Vec2i>* reach, WalkReads* read) {
    if (piece == nullptr || z < 0 || !table.ValidatePos(x, y)) return;
    type = EffectiveKind(type, z, KindOf(table.GetPiece(x, y, z - 1)));
    if (type < 0 || type >= GetPiecesTypes()) return;
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    const Vec2i enemyKing = table.kingPos[e];
    // A picky piece does not attack raised towers, nor enemy pieces other than the King; its walk
    // ends there without counting the square.
    const bool picky =
        form::PickyFortressAttacks(form_) &&
        (piece->type == FORTRESS || (piece->type == KING && formatType == REVISED_FORMAT));
    AttackLayer& own = attacks[o];

    for (const CompiledStep& step : Rules().Compiled().Set(type, z, o)) {
        WalkStep({x, y}, step.dir, step.r, table.tiles, [&](Vec2i n, int k) {
            if (read != nullptr) {
                const size_t square = SquareMask::Index(n);
                read->seen.set(square);
                // A ray stops at a piece before its last square; a single step does not.
                if (picky || k <= step.r) read->tops.set(square);
            }
            if (step.blockable) {
                const Vec2i b = GeneralBlockingSquare(n, o);
                if (read != nullptr && table.ValidatePos(b)) read->tops.set(SquareMask::Index(b));
                // An occupied blocking square stops the step. If the step aimed at the enemy king
                // and the blocker stands on the ground, its departure would open the check, so the
                // record keeps the blocker's square and, in the two limits, the attacker's. A
                // taller tower needs no record, since a piece stays behind when its top leaves.
                if (table.ValidatePos(b) && tops_[b.x][b.y].piece != nullptr) {
                    if (n == enemyKing && tops_[b.x][b.y].tier == 0)
                        GeneralBugs[e].emplace_back(b, x, y);
                    return Walk::STOP;
                }
            }
            const Top& top = tops_[n.x][n.y];
            if (picky && top.piece != nullptr) {
                if (top.tier > 0) return Walk::STOP;
                if (top.piece->owner == e && top.piece->type != KING) return Walk::STOP;
            }
            Attack& cell = own[n.x][n.y];
            // The direction is kept only where the ray may run further, because GetRestrictions
            // uses it to look past the piece here. With r 2, the squares at k 1 and 2 get it and
            // one at k 3 does not; a single step (r 0) leaves none.
            if (k <= step.r) cell.AddDirection(step.code);
            if (top.piece != nullptr && top.piece->type == KING && top.piece->owner == e) {
                // Stores the square that would block this check, for NotInChessZone. A General on
                // (3, 4) stepping by (2, 1) gives (4, 5).
                if (form::GeneralBlockRecords(form_) && type == GENERAL &&
                    std::abs(step.dir.x) == 2)
                    GeneralBugs[e].emplace_back(Vec2i{x + step.dir.x / 2, y + step.dir.y}, 0, 0);
                chessZones[e].push_back(
                    CalculateChessArea(n.x, n.y, x, y, {step.dir.x, step.dir.y, step.r}));
            }
            // Squares held by the owner's own pieces are counted too, which is how a king is kept
            // from capturing a protected piece.
            cell.attacks += 1;
            if (reach != nullptr) reach->push_back(n);
            return (top.piece != nullptr && step.r > 0) ? Walk::STOP : Walk::NEXT;
        });
    }
}

void Position::AddAttacksFromUnderKing(int side) {
    Vec3i cell;
    if (const Piece* below = AttackerUnderKing(side, &cell))
        AddAttacks(below, below->type, cell.x, cell.y, cell.z, nullptr);
}

// The piece under the king is not a tower top, so a walk over the tops misses it and it has to be
// looked up separately.
const Piece* Position::AttackerUnderKing(int side, Vec3i* cell) const {
    if (!form::AttacksFromUnderKing(form_) || formatType != REVISED_FORMAT) return nullptr;
    const Vec2i k = table.kingPos[OtherPlayer(side)];
    if (!table.ValidatePos(k)) return nullptr;
    const int kingTier = table.GetTowerTier(k.x, k.y);
    if (kingTier < 1) return nullptr;
    const Piece* below = table.table[k.x][k.y][kingTier - 1];
    if (below == nullptr || below->owner != side) return nullptr;
    if (cell != nullptr) *cell = {k.x, k.y, kingTier - 1};
    return below;
}

std::vector<Vec3i> Position::AttackersOf(Vec2i square, int side) const {
    std::vector<Vec3i> result;
    if (!table.ValidatePos(square)) return result;
    // The walks write the matrix they add to: they run on a copy.
    Position scratch(*this);
    // The copied snapshot may be older than the table, so it is taken again before the walks.
    scratch.CaptureTops();
    std::vector<Vec2i> reach;
    auto reaches = [&](const Piece* piece, Vec3i at) {
        reach.clear();
        scratch.AddAttacks(piece, piece->type, at.x, at.y, at.z, &reach);
        // One search per piece, so a piece whose steps reach the square more than once is still
        // listed once.
        if (std::find(reach.begin(), reach.end(), square) != reach.end()) result.push_back(at);
    };
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const auto [top, tier] = table.GetPieceWithTier(x, y);
            if (top != nullptr && top->owner == side) reaches(top, {x, y, tier});
        }
    Vec3i under;
    if (const Piece* below = AttackerUnderKing(side, &under)) reaches(below, under);
    return result;
}

// A single step has no squares between attacker and king, so the attacker's own square goes into
// the direction field with limits 0, 0. A ray keeps its direction and the span between the two, on
// x if it changes x, otherwise on y: king at x 2 and attacker at x 6 give 2 to 6.
Restrictions Position::CalculateChessArea(int kingX, int kingY, int x, int y, Vec3i move) {
    if (move.z == 0) return Restrictions({x, y}, 0, 0);
    if (move.x != 0) return Restrictions({move.x, move.y}, std::min(kingX, x), std::max(kingX, x));
    return Restrictions({0, move.y}, std::min(kingY, y), std::max(kingY, y));
}

// The first-square form answers only 0 or 1 and leaves `dir` unwritten, so callers may read `dir`
// only after a result of 2.
int Position::ReachesKing(const Piece* piece, int x, int y, int t, Vec2i* dir) const {
    if (form::KingReachWalksSteps(form_)) return WalkReachesKing(piece, x, y, t, dir);
    return FirstSquareReachesKing(piece, x, y, t);
}

int Position::FirstSquareReachesKing(const Piece* piece, int x, int y, int t) const {
    if (piece == nullptr) return 0;
    // The row is chosen by the tower's top: a captain borrows the kind under the top piece.
    const int kind = EffectiveKind(piece->type, t, KindOf(table.GetSubpiece(x, y)));
    if (t < 0 || kind < 0 || kind >= GetPiecesTypes()) return 0;
    const Vec2i king = table.kingPos[OtherPlayer(piece->owner)];
    return FirstSquareReaches(Patterns()[kind], t, piece->owner, {x, y}, king, table.tiles) ? 1 : 0;
}

int Position::WalkReachesKing(const Piece* piece, int x, int y, int t, Vec2i* dir) const {
    if (dir != nullptr) *dir = {0, 0};
    if (piece == nullptr || t < 0 || t > 2 || !table.ValidatePos(x, y)) return 0;
    const int kind = EffectiveKind(piece->type, t, KindOf(table.GetPiece(x, y, t - 1)));
    const int e = OtherPlayer(piece->owner);
    const Vec2i king = table.kingPos[e];
    if (!table.ValidatePos(king)) return 0;
    // A Fortress does not reach a king that stands on a tower, in line with the picky walk of
    // AddAttacks.
    const bool fortressVsRaised = piece->type == FORTRESS && table.GetTowerTier(king.x, king.y) > 0;
    int result = 0;
    for (const CompiledStep& step : Rules().Compiled().Set(kind, t, piece->owner)) {
        WalkStep({x, y}, step.dir, step.r, table.tiles, [&](Vec2i n, int k) {
            // Only the first piece met on a step matters: the king gives a hit, and another piece
            // shields him.
            if (!table.IsPiece(n)) return Walk::NEXT;
            if (!(n == king) || fortressVsRaised) return Walk::STOP;
            if (dir != nullptr) *dir = step.dir;
            result = (step.r != 0 && k != 1) ? 2 : 1;  // 2: reached over at least one empty square
            return Walk::STOP;
        });
        if (result != 0) break;
    }
    return result;
}

bool Position::ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const {
    const Vec2i king = table.kingPos[currentPlayer];
    if (!table.ValidatePos(king)) return false;
    return LineContinuesToKing(coords, direction, king,
                               [this](int x, int y) { return table.IsPiece(x, y); });
}

// Finds a pin from the enemy ray directions stored on the square: one that runs on to the own king
// over empty squares makes the piece a shield. The attack matrix must therefore be up to date.
std::optional<Restrictions> Position::GetRestrictions(int currentPlayer, Vec2i coords) const {
    const int e = OtherPlayer(currentPlayer);
    if (!table.ValidatePos(coords)) return std::nullopt;
    Vec2i pin{};
    const bool found = attacks[e][coords.x][coords.y].ForEachDirection([&](Vec2i d) {
        if (!ContinuesToKing(currentPlayer, coords, d)) return false;
        pin = d;
        return true;
    });
    if (!found) return std::nullopt;

    // Walk back to the attacker; a walk that leaves the board (a stale matrix) finds no pin.
    Vec2i a = coords;
    // Steps back before testing, so the piece on `coords` is not taken for its own attacker.
    do {
        a = {a.x - pin.x, a.y - pin.y};
        if (!table.ValidatePos(a)) return std::nullopt;
    } while (!table.IsPiece(a));
    const auto [attacker, attackerTier] = table.GetPieceWithTier(a.x, a.y);
    const int kind =
        EffectiveKind(attacker->type, attackerTier, KindOf(table.GetSubpiece(a.x, a.y)));
    if (kind < 0 || kind >= GetPiecesTypes()) return std::nullopt;
    // A pin is measured by the range of the first step of the attacker's highest tier in use.
    const PieceType& row = Patterns()[kind];
    int t = attackerTier;
    while (t >= 0 && row.moves[t].pos.empty())
        --t;
    if (t < 0) return std::nullopt;

    const int range = row.moves[t].pos.front().z;
    const Vec2i king = table.kingPos[currentPlayer];
    // The squares between attacker and king must fit the range. With the attacker at x 0 and the
    // king at x 4 the distance is 4, so range 3 pins and range 2 does not.
    const int distance = pin.x != 0 ? std::abs(a.x - king.x) : std::abs(a.y - king.y);
    if (distance - 1 > range) return std::nullopt;
    return CreateRestriction(currentPlayer, pin, a);
}

// The limits are the x values of both ends, or the y values when the line keeps its x; min and max
// make the order of the ends irrelevant.
Restrictions Position::CreateRestriction(int currentPlayer, Vec2i direction, Vec2i coords) const {
    const Vec2i k = table.kingPos[currentPlayer];
    if (direction.x != 0)
        return Restrictions(direction, std::min(coords.x, k.x), std::max(coords.x, k.x));
    return Restrictions(direction, std::min(coords.y, k.y), std::max(coords.y, k.y));
}

bool Position::NotInChessZone(int side, Vec2i newPos) const {
    if (form::GeneralPinOpensBlock(form_)) {
        const auto& bugs = GeneralBugs[side];
        // Sizes are cast to int because there can be more records than check lines, and an
        // unsigned difference would wrap. One line and one record give 0, so the square in the
        // first record is accepted without asking the lines.
        if (!bugs.empty() &&
            static_cast<int>(chessZones[side].size()) - static_cast<int>(bugs.size()) <= 1 &&
            bugs.front().direction == newPos)
            return false;
    }
    const Vec2i king = table.kingPos[side];
    // One refusing line is enough, so under a double check a square has to satisfy both lines.
    for (const Restrictions& line : chessZones[side])
        if (!line.IsMoveAllowed(king, newPos)) return true;
    return false;
}

// WalkMoves and CoveredSquares take a nonzero count as "in check".
int Position::KingAttacks(int side) const {
    const Vec2i k = table.kingPos[side];
    if (!table.ValidatePos(k)) return 0;
    return attacks[OtherPlayer(side)][k.x][k.y].attacks;
}

}  // namespace stackmate
