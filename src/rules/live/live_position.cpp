#include "rules/live/live_position.h"

#include "rules/patterns.h"

namespace stackmate {

void LivePosition::Clear() {
    for (auto& rank : table)
        for (auto& tower : rank)
            tower.fill(nullptr);
    for (auto& layer : attacks)
        for (auto& rank : layer)
            for (Attack& cell : rank)
                cell.Reset();
    chessZones.clear();
    GeneralBugs[0].clear();
    GeneralBugs[1].clear();
}

Vec2i LivePosition::SquareOf(const Piece* piece) {
    return {static_cast<int>(piece->position.x), static_cast<int>(piece->position.y)};
}

int LivePosition::TierOf(const Piece* piece) {
    return static_cast<int>(piece->position.z);
}

Vec3i LivePosition::PositionOf(const Piece* piece) {
    const Vec2i s = SquareOf(piece);
    return {s.x, s.y, TierOf(piece)};
}

Piece* LivePosition::GetPiece(Vec2i square) const {
    const int tier = GetTowerTier(square);
    return tier < 0 ? nullptr : table[square.x][square.y][tier];
}

bool LivePosition::IsPiece(Vec2i square) const {
    return OnBoard(square.x, square.y) && table[square.x][square.y][0] != nullptr;
}

int LivePosition::GetTowerTier(Vec2i square) const {
    return OnBoard(square.x, square.y) ? TopTier(table[square.x][square.y]) : -1;
}

std::vector<Piece*> LivePosition::GetStack(Vec2i square) const {
    return OnBoard(square.x, square.y) ? StackOf(table[square.x][square.y]) : std::vector<Piece*>{};
}

bool LivePosition::ContainsPawn(int x, int y, int owner) const {
    return OnBoard(x, y) && HoldsPawnOf(table[x][y], owner);
}

bool LivePosition::ValidatePiece(Vec2i square) const {
    return OnBoard(square.x, square.y);
}

bool LivePosition::ValidatePiece(const platform::Vec3& pos) const {
    return pos.x >= 0 && pos.x < tiles && pos.y >= 0 && pos.y < tiles && pos.z < TIERS;
}

bool LivePosition::IsPositionOnSpawn(Vec2i square, int currentPlayer) const {
    return IsHomeRow(square.x, currentPlayer, tiles);
}

Piece* LivePosition::GetSubpiece(const Piece* piece) const {
    if (piece == nullptr) return nullptr;
    const Vec3i p = PositionOf(piece);
    if (p.z <= 0 || p.z >= TIERS || !OnBoard(p.x, p.y)) return nullptr;
    return table[p.x][p.y][p.z - 1];
}

Vec2i LivePosition::KingSquare(int side) const {
    const Piece* king = kings[side];
    if (king == nullptr) return {-1, -1};
    const Vec3i p = PositionOf(king);
    if (!OnBoard(p.x, p.y) || p.z < 0 || p.z >= TIERS || table[p.x][p.y][p.z] != king)
        return {-1, -1};
    return {p.x, p.y};
}

int LivePosition::KingAttacks(int side) const {
    const Vec2i k = KingSquare(side);
    if (!OnBoard(k.x, k.y)) return 0;
    return attacks[(side + 1) % 2][k.x][k.y].attacks;
}

int LivePosition::EffectiveKind(const Piece* piece, Vec2i square, int tier) const {
    const Piece* below = tier >= 1 && tier < TIERS && OnBoard(square.x, square.y)
                             ? table[square.x][square.y][tier - 1]
                             : nullptr;
    return stackmate::EffectiveKind(piece->type, tier, below != nullptr ? below->type : NONE);
}

}  // namespace stackmate
