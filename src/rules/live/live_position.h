#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/attack.h"
#include "rules/formats_and_modes.h"
#include "rules/live/attack_trades.h"
#include "rules/piece.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "rules/position.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/tower.h"
#include "rules/vec.h"

namespace stackmate {

// The live position of a game and the live form of the rules over it. The position core is
// shared with board copies; what is live-only is the game's phase and mode, the side to move,
// the king pieces and the board container whose order the on-board piece lists keep.
// A piece's square and tier are known only from the tower table; the game's pictures read them
// from here. The game controller holds one; a referee can hold many.
class LivePosition : public Position {
  public:
    std::array<Piece*, 2> kings{};
    int player = 0;
    GAME_STATE game_state = PLACE_KINGS;
    GAME_TYPE game_type = VERSUS_PLAYER;
    // The board container (its order is the order of the on-board piece lists); owned by the
    // holder.
    const std::vector<Piece*>* pieces = nullptr;

    explicit LivePosition(const RulePatterns* patterns = nullptr)
        : Position(RuleForm::LIVE_TABLE, MAX_TILES, 0, patterns) {}

    // Empties the table and resets every attack cell.
    void Clear();
    // Takes the kings' squares from the table (a king not on it has none). Every rules query
    // runs it first, as the game writes cells directly.
    void SyncKings() const;

    // Writes one cell of the table (null empties it); counts are the caller's.
    void SetCell(Vec3i cell, Piece* piece);
    // The position's one make and undo of a turn (promotion included), with the cells of the
    // pieces they put on the table remembered for PositionOf.
    bool DoMove(Piece* piece, Vec3i from, Vec2i to, std::vector<PlayerTurns>& history,
                Piece* promoted = nullptr);
    bool DoDrop(Piece* piece, Vec2i to, std::vector<PlayerTurns>& history);
    void UndoTurn(const PlayerTurns& turn);
    // Where a piece stands on the table; nothing for a piece that is not on it (in a reserve,
    // captured, or a promoted pawn on its way to the board).
    std::optional<Vec3i> Find(const Piece* piece) const {
        const Vec3i c = PositionOf(piece);
        if (c.z < 0) return std::nullopt;
        return c;
    }
    // The same for a piece the caller knows to be on the table: {-1, -1} and tier -1 otherwise,
    // as for a king that is not on the board. (The rules' hot paths use this form.)
    Vec3i PositionOf(const Piece* piece) const {
        if (piece != nullptr && piece->id >= 0 &&
            static_cast<size_t>(piece->id) < lastCells_.size()) {
            const Vec3i c = lastCells_[piece->id];  // a cell of the table, or tier -1
            if (c.z >= 0 && table.table[c.x][c.y][c.z] == piece) return c;
        }
        return Search(piece);
    }
    Vec2i SquareOf(const Piece* piece) const {
        const Vec3i p = PositionOf(piece);
        return {p.x, p.y};
    }
    int TierOf(const Piece* piece) const { return PositionOf(piece).z; }

    // Tower queries (bounds-checked where they take a square).
    Piece* GetPiece(Vec2i square) const { return table.GetPiece(square.x, square.y); }
    Piece* GetPiece(int x, int y) const { return table.GetPiece(x, y); }
    bool IsPiece(Vec2i square) const { return table.IsPiece(square); }
    bool IsPiece(int x, int y) const { return table.IsPiece(x, y); }
    int GetTowerTier(Vec2i square) const { return table.GetTowerTier(square.x, square.y); }
    std::vector<Piece*> GetStack(Vec2i square) const { return table.GetStack(square.x, square.y); }
    bool ContainsPawn(int x, int y, int owner) const { return table.ContainsPawn(x, y, owner); }
    bool ValidatePiece(Vec2i square) const { return table.ValidatePos(square); }
    bool IsPositionOnSpawn(Vec2i square, int currentPlayer) const {
        return table.IsPositionOnSpawn(square, currentPlayer);
    }
    // The piece directly below `piece` (by its tier); null for null or a tier-0 piece.
    Piece* GetSubpiece(const Piece* piece) const;
    Vec2i KingSquare(int side) const;

    // Moves.
    std::vector<Vec2i> CalculateMoves(const Piece* piece) const;
    std::vector<Vec2i> CalculateMoves(const Piece* piece, Vec3i pos) const;
    // Appends the moves to `out` (null: stops at the first one); returns whether there was any.
    bool CalculateMoves(const Piece* piece, Vec3i pos, std::vector<Vec2i>* out) const;
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const {
        SyncKings();
        return PlainReach(piece, pos);
    }
    std::vector<Piece*> GetMovablePieces(int color) const;

    // Attacks and check. CalculateAttacksMatrix returns whether `currentPlayer` now attacks
    // the enemy king's square (the display's check flag).
    bool CalculateAttacksMatrix(int currentPlayer);
    // The attacks of a piece from its cell; the matrix walks every top through the second
    // form, over the tops it captured once.
    void CalculateAttacks(const Piece* piece);
    void CalculateAttacks(const Piece* piece, Vec3i at);
    static Restrictions CalculateChessArea(Vec2i kingPos, Vec2i piecePos, Vec3i move) {
        return Position::CalculateChessArea(kingPos.x, kingPos.y, piecePos.x, piecePos.y, move);
    }
    int IsPieceAttackingKing(const Piece* piece, Vec2i& dir, int upTier) const;
    int IsPieceAttackingKing(const Piece* piece, int upTier) const;
    bool NotInChessZone(Vec2i newPos) const { return Position::NotInChessZone(player, newPos); }
    int KingAttacks(int side) const {
        SyncKings();
        return Position::KingAttacks(side);
    }
    using Position::NotInChessZone;

    // Live queries over the matrix.
    bool IsPieceAttacked(int currentPlayer, Vec2i pos) const;
    std::vector<Vec2i> GetAttackDirections(int currentPlayer, Vec2i pos) const;
    int GetPositionAttacks(int currentPlayer, Vec2i pos) const;
    std::vector<Piece*> GetAttackedPieces(int currentPlayer) const;
    AttackTrades GetAttackTrades(int currentPlayer) const;

    // Spawning. `scriptAllowsMove` is the tutorial script's permission.
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece) const;
    bool CanSpawn(int currentPlayer, bool scriptAllowsMove = true) const;

  private:
    // The targets of a piece placed or moved freely (practice drops, build mode): the marker
    // for "every square but", then full towers, both kings' squares and, for a fortress, every
    // occupied square.
    void AppendFreePlacementExclusions(const Piece* piece, std::vector<Vec2i>& out) const;
    // Finds the piece by walking the table and remembers its cell; tier -1 when it is not there.
    Vec3i Search(const Piece* piece) const;
    void Remember(const Piece* piece, Vec3i cell) const;
    // The cell each piece was last found in, by piece id: a hint checked against the table
    // before it is believed, so a stale entry costs one search of the table.
    mutable std::vector<Vec3i> lastCells_;
};

}  // namespace stackmate
