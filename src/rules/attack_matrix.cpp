// The attack matrix, check lines, pins and General records of a board copy.
#include <algorithm>
#include <cstdlib>

#include "rules/board_view.h"
#include "rules/patterns.h"

namespace stackmate {

void BoardView::CalculateAttacksMatrix() {
    CaptureTops();
    ComputeAttacksMatrix();
}

void BoardView::CalculateAttacks(const Piece* piece, int type, int x, int y, int z) {
    CaptureTops();
    AddAttacks(piece, type, x, y, z);
}

void BoardView::ComputeAttacksMatrix() {
    ResetAttacks();
    for (int p = 0; p < 2; ++p) {
        chessZones[p].clear();
        GeneralBugs[p].clear();
    }
    piecesAttacks.Clear();
    piecesMoves.Clear();
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const Top& top = tops_[x][y];
            if (top.piece != nullptr) AddAttacks(top.piece, top.piece->type, x, y, top.tier);
        }
}

void BoardView::AddAttacks(const Piece* piece, int type, int x, int y, int z) {
    std::vector<Vec2i>& reach = piecesAttacks.Insert({x, y});
    if (piece == nullptr || z < 0) return;
    type = EffectiveKind(type, z, KindOf(table.GetSubpiece(x, y)));
    if (type < 0 || type >= GetPiecesTypes()) return;
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    const Vec2i enemyKing = table.kingPos[e];
    AttackLayer& own = attacks[o];

    for (const CompiledStep& step : pieceType.Compiled().Set(type, z, o)) {
        WalkStep({x, y}, step.dir, step.r, table.tiles, [&](Vec2i n, int k) {
            if (step.blockable) {
                const Vec2i b = GeneralBlockingSquare(n, o);
                if (table.ValidatePos(b) && tops_[b.x][b.y].piece != nullptr) {
                    if (n == enemyKing && tops_[b.x][b.y].tier == 0)
                        GeneralBugs[e].emplace_back(b, x, y);
                    return Walk::STOP;
                }
            }
            Attack& cell = own[n.x][n.y];
            if (k <= step.r) cell.AddDirection(step.code);
            const Piece* top = tops_[n.x][n.y].piece;
            if (top != nullptr && top->type == KING && top->owner == e)
                chessZones[e].push_back(
                    CalculateChessArea(n.x, n.y, x, y, {step.dir.x, step.dir.y, step.r}));
            cell.attacks += 1;
            reach.push_back(n);
            return (top != nullptr && step.r > 0) ? Walk::STOP : Walk::NEXT;
        });
    }
}

Restrictions BoardView::CalculateChessArea(int kingX, int kingY, int x, int y, Vec3i move) {
    if (move.z == 0) return Restrictions({x, y}, 0, 0);
    if (move.x != 0) return Restrictions({move.x, move.y}, std::min(kingX, x), std::max(kingX, x));
    return Restrictions({0, move.y}, std::min(kingY, y), std::max(kingY, y));
}

bool BoardView::IsPieceAttackingKing(const Piece* piece, int x, int y, int z, int upTier) const {
    if (piece == nullptr) return false;
    const int t = z + upTier;
    const int kind = EffectiveKind(piece->type, t, KindOf(table.GetSubpiece(x, y)));
    if (t < 0 || kind < 0 || kind >= GetPiecesTypes()) return false;
    const Vec2i king = table.kingPos[OtherPlayer(piece->owner)];
    return FirstSquareReaches(Patterns()[kind], t, piece->owner, {x, y}, king, table.tiles);
}

bool BoardView::ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const {
    return LineContinuesToKing(coords, direction, table.kingPos[currentPlayer],
                               [this](int x, int y) { return table.IsPiece(x, y); });
}

std::optional<Restrictions> BoardView::GetRestrictions(int currentPlayer, Vec2i coords) const {
    const int e = OtherPlayer(currentPlayer);
    if (!table.ValidatePos(coords)) return std::nullopt;
    Vec2i pin{};
    const bool found = attacks[e][coords.x][coords.y].ForEachDirection([&](Vec2i d) {
        if (!ContinuesToKing(currentPlayer, coords, d)) return false;
        pin = d;
        return true;
    });
    if (!found) return std::nullopt;

    // Walk back to the attacker; a walk that leaves the board finds no pin.
    Vec2i a = coords;
    do {
        a = {a.x - pin.x, a.y - pin.y};
        if (!table.ValidatePos(a)) return std::nullopt;
    } while (!table.IsPiece(a));
    const auto [attacker, attackerTier] = table.GetPieceWithTier(a.x, a.y);
    const int kind =
        EffectiveKind(attacker->type, attackerTier, KindOf(table.GetSubpiece(a.x, a.y)));
    if (kind < 0 || kind >= GetPiecesTypes()) return std::nullopt;
    const PieceType& row = Patterns()[kind];
    int t = attackerTier;
    while (t >= 0 && row.moves[t].pos.empty())
        --t;
    if (t < 0) return std::nullopt;

    const int range = row.moves[t].pos.front().z;
    const Vec2i king = table.kingPos[currentPlayer];
    const int distance = pin.x != 0 ? std::abs(a.x - king.x) : std::abs(a.y - king.y);
    if (distance - 1 > range) return std::nullopt;
    if (pin.x != 0) return Restrictions(pin, std::min(a.x, king.x), std::max(a.x, king.x));
    return Restrictions(pin, std::min(a.y, king.y), std::max(a.y, king.y));
}

bool BoardView::NotInChessZone(int currentPlayer, Vec2i newPos) const {
    const Vec2i king = table.kingPos[currentPlayer];
    for (const Restrictions& line : chessZones[currentPlayer])
        if (!line.IsMoveAllowed(king, newPos)) return true;
    return false;
}

}  // namespace stackmate
