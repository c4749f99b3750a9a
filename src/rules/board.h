#pragma once

#include <array>
#include <utility>
#include <vector>

#include "rules/piece.h"
#include "rules/rules_constants.h"
#include "rules/tower.h"
#include "rules/vec.h"

namespace stackmate {

// The position as plain data: the tower table, the kings' squares and the piece counts.
// The table is always allocated 9 x 9 x 3; queries bound themselves by `tiles`. Pieces are
// shared references: a Board never owns or copies a piece.
class Board {
  public:
    using Tower = stackmate::Tower;
    using Table = std::array<std::array<Tower, MAX_TILES>, MAX_TILES>;

    Table table{};  // table[x][y][tier]; null for an empty cell
    int tiles = MAX_TILES;
    std::array<Vec2i, 2> kingPos{};
    std::array<int, 2> piecesCount{};

    // An empty board of `size` squares a side (at most 9).
    explicit Board(int size = MAX_TILES);
    // Shallow copies of the given arrays (the same piece references).
    Board(const Table& table, int tiles, const std::array<Vec2i, 2>& kingPos,
          const std::array<int, 2>& piecesCount);

    Board Clone() const { return Board(table, tiles, kingPos, piecesCount); }
    // Takes over a live position: the table (shallowly), the kings' squares as the live table
    // found them ({-1, -1} for a king not on it) and the counts.
    void UpdateBoard(const Table& liveTable, const std::array<Vec2i, 2>& kingSquares,
                     const std::array<int, 2>& counts);

    // Stores the piece in the cell (overwriting), counts it and tracks a king's square; false,
    // changing nothing, for a tier outside 0..2 or a square off the board.
    bool AddPiece(Piece* piece, Vec3i pos) { return AddPiece(piece, pos.x, pos.y, pos.z); }
    bool AddPiece(Piece* piece, int x, int y, int z) {
        if (piece == nullptr || z < 0 || z >= TOWER_TIERS || !ValidatePos(x, y)) return false;
        table[x][y][z] = piece;
        piecesCount[piece->owner] += 1;
        if (piece->type == KING) kingPos[piece->owner] = {x, y};
        return true;
    }
    // The two removals count differently, as the rules state them: by square, the top piece is
    // taken off and uncounted (a piece leaving the board); by cell, exactly that cell is cleared
    // and the counts stay (a piece lifted within the board).
    // Takes the top piece off the square and uncounts it; null for an empty square.
    Piece* RemovePiece(Vec2i square) {
        const auto [top, tier] = GetPieceWithTier(square.x, square.y);
        if (top == nullptr) return nullptr;
        table[square.x][square.y][tier] = nullptr;
        piecesCount[top->owner] -= 1;
        return top;
    }
    // Clears exactly that cell (counts unchanged); returns null.
    Piece* RemovePiece(Vec3i pos);

    // The top piece and its tier, or (null, -1).
    std::pair<Piece*, int> GetPieceWithTier(int x, int y) const {
        const int t = GetTowerTier(x, y);
        return {t < 0 ? nullptr : table[x][y][t], t};
    }
    Piece* GetPiece(int x, int y) const { return GetPieceWithTier(x, y).first; }
    Piece* GetPiece(int x, int y, int z) const {
        return (ValidatePos(x, y) && z >= 0 && z < TOWER_TIERS) ? table[x][y][z] : nullptr;
    }
    bool IsPiece(int x, int y) const { return ValidatePos(x, y) && table[x][y][0] != nullptr; }
    bool IsPiece(Vec2i s) const { return IsPiece(s.x, s.y); }
    // The piece directly below the top piece; null for fewer than two pieces.
    Piece* GetSubpiece(int x, int y) const {
        const int t = GetTowerTier(x, y);
        return t >= 1 ? table[x][y][t - 1] : nullptr;
    }
    // The tower's pieces from tier 0 upwards.
    std::vector<Piece*> GetStack(int x, int y) const;
    bool ContainsPawn(int x, int y, int owner) const;
    // The tier of the top piece; -1 for an empty square (or one off the board).
    int GetTowerTier(int x, int y) const { return ValidatePos(x, y) ? TopTier(table[x][y]) : -1; }

    bool ValidatePos(int x, int y) const { return x >= 0 && y >= 0 && x < tiles && y < tiles; }
    bool ValidatePos(Vec2i s) const { return ValidatePos(s.x, s.y); }
    bool ValidatePos(int x, int y, int z) const { return ValidatePos(x, y) && z < TOWER_TIERS; }

    // Every occupied square, x ascending, then y.
    std::vector<Vec2i> GetSelectablePieces() const;
    // The home rows: player 0 ranks 0..2, player 1 ranks 6..tiles-1.
    bool IsPositionOnSpawn(Vec2i square, int currentPlayer) const {
        return IsHomeRow(square.x, currentPlayer, tiles);
    }

    // One information line per occupied cell: kind, owner, x + 1, y + 1, tier + 1.
    void DebugPiecesMatrix() const;
};

}  // namespace stackmate
