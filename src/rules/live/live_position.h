#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "rules/attack.h"
#include "rules/live/attack_trades.h"
#include "rules/piece.h"
#include "rules/piece_type.h"
#include "rules/position.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/tower.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

// The live position of a game and the live form of the rules over it. The position core is
// shared with board copies; what is live-only is the game's phase and mode, the side to move,
// the king pieces and the board container whose order the on-board piece lists keep.
// A piece's square and tier are read from its drawn position (x, y truncated, z the tier).
// The game controller holds one; a referee can hold many.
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
    // Takes the kings' squares from the king pieces (a king not standing where it is drawn has
    // none). Every rules query runs it first, as the game moves pictures and cells directly.
    void SyncKings() const;

    // A piece's square and tier, read from its drawn position.
    static Vec2i SquareOf(const Piece* piece);
    static int TierOf(const Piece* piece);
    static Vec3i PositionOf(const Piece* piece);

    // Tower queries (bounds-checked where they take a square).
    Piece* GetPiece(Vec2i square) const { return table.GetPiece(square.x, square.y); }
    Piece* GetPiece(int x, int y) const { return table.GetPiece(x, y); }
    bool IsPiece(Vec2i square) const { return table.IsPiece(square); }
    bool IsPiece(int x, int y) const { return table.IsPiece(x, y); }
    int GetTowerTier(Vec2i square) const { return table.GetTowerTier(square.x, square.y); }
    std::vector<Piece*> GetStack(Vec2i square) const { return table.GetStack(square.x, square.y); }
    bool ContainsPawn(int x, int y, int owner) const { return table.ContainsPawn(x, y, owner); }
    bool ValidatePiece(Vec2i square) const { return table.ValidatePos(square); }
    bool ValidatePiece(const platform::Vec3& pos) const { return table.ValidatePos(pos); }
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
    void CalculateAttacks(const Piece* piece);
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
};

}  // namespace stackmate
