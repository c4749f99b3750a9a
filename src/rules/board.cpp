/*
 * Bounds-checked access to the tower table, which keeps its full size whatever the board side.
 * Squares are held against `tiles` and tiers against TOWER_TIERS before the table is indexed.
 * Table copies hold the same piece pointers as their source.
 */
#include "rules/board.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace stackmate {

// The clamp keeps every square that passes ValidatePos inside the table: 12 becomes 9, and -1
// becomes 0, a board without squares.
Board::Board(int size) : tiles(std::clamp(size, 0, MAX_TILES)) {}

Board::Board(const Table& table, int tiles, const std::array<Vec2i, 2>& kingPos,
             const std::array<int, 2>& piecesCount)
    : table(table),
      tiles(std::clamp(tiles, 0, MAX_TILES)),
      kingPos(kingPos),
      piecesCount(piecesCount) {}

// `tiles` is left as it was, so squares of the live table beyond it are copied but not found by
// queries.
void Board::UpdateBoard(const Table& liveTable, const std::array<Vec2i, 2>& kingSquares,
                        const std::array<int, 2>& counts) {
    table = liveTable;
    kingPos = kingSquares;
    piecesCount = counts;
}

Piece* Board::RemovePiece(Vec3i pos) {
    // Tiers above are not moved down, and kingPos keeps its square even when the king is lifted.
    if (ValidatePos(pos.x, pos.y) && pos.z >= 0 && pos.z < TOWER_TIERS)
        table[pos.x][pos.y][pos.z] = nullptr;
    return nullptr;
}

std::vector<Piece*> Board::GetStack(int x, int y) const {
    return ValidatePos(x, y) ? StackOf(table[x][y]) : std::vector<Piece*>{};
}

bool Board::ContainsPawn(int x, int y, int owner) const {
    return ValidatePos(x, y) && HoldsPawnOf(table[x][y], owner);
}

std::vector<Vec2i> Board::GetSelectablePieces() const {
    std::vector<Vec2i> list;
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y)
            if (table[x][y][0] != nullptr) list.push_back({x, y});
    return list;
}

void Board::DebugPiecesMatrix() const {
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y)
            for (int z = 0; z < TOWER_TIERS; ++z) {
                const Piece* p = table[x][y][z];
                if (p == nullptr) continue;
                platform::LogInfo(std::string(PieceTypeName(p->type)) + " " +
                                  std::to_string(p->owner) + " " + std::to_string(x + 1) + " " +
                                  std::to_string(y + 1) + " " + std::to_string(z + 1));
            }
}

}  // namespace stackmate
