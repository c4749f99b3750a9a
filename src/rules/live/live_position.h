#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "rules/attack.h"
#include "rules/live/attack_trades.h"
#include "rules/piece.h"
#include "rules/piece_type.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/tower.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

// The live position of a game and the rules over it: the tower table of piece references
// (always 9 x 9 x 3, the first `tiles` ranks and files in use), both attack layers, the
// kings, the counts, the check lines against the side to move and the General records.
// A piece's square and tier are read from its drawn position (x, y truncated, z the tier).
// The game controller holds one; a referee can hold many.
class LivePosition {
  public:
    static constexpr int SIZE = 9;
    static constexpr int TIERS = 3;
    static constexpr int MAX_PLACED_PIECES = 26;

    static_assert(TIERS == TOWER_TIERS);
    using TowerTable = std::array<std::array<Tower, SIZE>, SIZE>;
    using AttackLayer = std::array<std::array<Attack, SIZE>, SIZE>;

    TowerTable table{};
    std::array<AttackLayer, 2> attacks;
    std::array<Piece*, 2> kings{};
    std::array<int, 2> piecesCount{};
    std::vector<Restrictions> chessZones;
    std::array<std::vector<Restrictions>, 2> GeneralBugs;
    int tiles = 9;
    int formatType = 0;
    int player = 0;
    GAME_STATE game_state = PLACE_KINGS;
    GAME_TYPE game_type = VERSUS_PLAYER;
    // The pattern table in force and the board container (its order is the order of the
    // on-board piece lists); both are owned by the holder.
    const PatternTable* pieceType = nullptr;
    const std::vector<Piece*>* pieces = nullptr;

    // Empties the table and resets every attack cell.
    void Clear();

    // A piece's square and tier, read from its drawn position.
    static Vec2i SquareOf(const Piece* piece);
    static int TierOf(const Piece* piece);
    static Vec3i PositionOf(const Piece* piece);

    // Tower queries (bounds-checked where they take a square).
    Piece* GetPiece(Vec2i square) const;
    Piece* GetPiece(int x, int y) const { return GetPiece(Vec2i{x, y}); }
    bool IsPiece(Vec2i square) const;
    bool IsPiece(int x, int y) const { return IsPiece(Vec2i{x, y}); }
    int GetTowerTier(Vec2i square) const;
    std::vector<Piece*> GetStack(Vec2i square) const;
    bool ContainsPawn(int x, int y, int owner) const;
    bool ValidatePiece(Vec2i square) const;
    bool ValidatePiece(const platform::Vec3& pos) const;
    bool IsPositionOnSpawn(Vec2i square, int currentPlayer) const;
    // The piece directly below `piece` (by its tier); null for null or a tier-0 piece.
    Piece* GetSubpiece(const Piece* piece) const;
    Vec2i KingSquare(int side) const;

    // Moves.
    std::vector<Vec2i> CalculateMoves(const Piece* piece) const;
    std::vector<Vec2i> CalculateMoves(const Piece* piece, Vec3i pos) const;
    // Appends the moves to `out` (null: stops at the first one); returns whether there was any.
    bool CalculateMoves(const Piece* piece, Vec3i pos, std::vector<Vec2i>* out) const;
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const;
    std::vector<Piece*> GetMovablePieces(int color) const;

    // Attacks and check. CalculateAttacksMatrix returns whether `currentPlayer` now attacks
    // the enemy king's square (the display's check flag).
    bool CalculateAttacksMatrix(int currentPlayer);
    void CalculateAttacks(const Piece* piece);
    static Restrictions CalculateChessArea(Vec2i kingPos, Vec2i piecePos, Vec3i move);
    int IsPieceAttackingKing(const Piece* piece, Vec2i& dir, int upTier) const;
    int IsPieceAttackingKing(const Piece* piece, int upTier) const;
    bool ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const;
    std::optional<Restrictions> GetRestrictions(int currentPlayer, Vec2i coords) const;
    Restrictions CreateRestriction(int currentPlayer, Vec2i direction, Vec2i coords) const;
    bool NotInChessZone(Vec2i newPos) const;
    int KingAttacks(int side) const;

    // Live queries over the matrix.
    bool IsPieceAttacked(int currentPlayer, Vec2i pos) const;
    std::vector<Vec2i> GetAttackDirections(int currentPlayer, Vec2i pos) const;
    int GetPositionAttacks(int currentPlayer, Vec2i pos) const;
    std::vector<Piece*> GetAttackedPieces(int currentPlayer) const;
    AttackTrades GetAttackTrades(int currentPlayer) const;

    // Spawning. `scriptAllowsMove` is the tutorial script's permission.
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece) const;
    bool CanSpawn(int currentPlayer, bool scriptAllowsMove = true) const;
    std::vector<Vec2i> CAPTAIN_CalculateSpawnPositions(const Piece* piece) const;
    bool CaptainHitsKing(int currentPlayer, int x, int y) const;
    std::vector<Vec2i> CalculateChessSpawns(const Piece* piece) const;

  private:
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < tiles && y < tiles; }
    // The shared effective-kind rule, fed with the kind directly below on the live table.
    int EffectiveKind(const Piece* piece, Vec2i square, int tier) const;
};

}  // namespace stackmate
