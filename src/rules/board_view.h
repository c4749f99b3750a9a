#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/attack.h"
#include "rules/board.h"
#include "rules/compiled_patterns.h"
#include "rules/piece.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/square_map.h"
#include "rules/unassigned_pieces.h"
#include "rules/vec.h"

namespace stackmate {

// A self-contained copy of a position with everything the rules derive from it: the attack
// matrix, check lines, General records, every top piece's reach and every legal move. The
// searching computer player clones one and applies and undoes candidate moves on the clone.
class BoardView {
  public:
    using AttackLayer = std::array<std::array<Attack, MAX_TILES>, MAX_TILES>;

    Board table;
    // attacks[player][x][y]: what `player` does to square (x, y); the first `tiles` ranks and
    // files are in use.
    std::array<AttackLayer, 2> attacks;
    // Check lines against each player's king, one per attacking step.
    std::array<std::vector<Restrictions>, 2> chessZones;
    // Per player, the squares of the pieces with at least one legal move.
    std::array<std::vector<Vec2i>, 2> movablePieces;
    std::array<UnassignedPieces, 2> spawnablePieces;
    // General pin records per player (concerning that player's king).
    std::array<std::vector<Restrictions>, 2> GeneralBugs;
    int formatType = 0;
    // Turn history of this copy; MovePiece and SpawnPiece append, Undo takes the last one.
    std::vector<PlayerTurns> turns;
    // Reach of every top piece (both players), filled x-major, then y.
    SquareListMap piecesAttacks;
    // Legal destinations of every movable piece.
    SquareListMap piecesMoves;

    // The pattern table in force, shared by every board view; set when a game starts (and set
    // again whenever the table's contents change).
    static inline SharedPatternTable pieceType;

    explicit BoardView(int tiles = MAX_TILES, int formatType = 0);
    BoardView(const Board& board, const std::array<UnassignedPieces, 2>& unassignedPieces,
              int formatType, const std::vector<PlayerTurns>& turns);

    // Takes over a live position, recomputes, then takes clones of the reserves and a copy of
    // the history.
    void UpdateBoard(const Board::Table& liveTable, const std::array<Piece*, 2>& kings,
                     const std::array<int, 2>& piecesCount,
                     const std::array<UnassignedPieces, 2>& unassignedPieces,
                     const std::vector<PlayerTurns>& history);
    // CalculateAttacksMatrix, then CalculateMovablePiecesAndUpdateAttacks.
    void UpdateBoardStats();
    // A copy with cloned cells and lists; reach lists and stored moves start empty.
    BoardView Clone() const;
    // The same copy made into `target`, whose buffers are reused (no allocation once they are
    // large enough): for a search that clones into one scratch copy again and again.
    void CloneInto(BoardView& target) const;
    void ResetAttacks();

    // Attacks and check.
    void CalculateAttacksMatrix();
    void CalculateAttacks(const Piece* piece, int type, int x, int y, int z);
    static Restrictions CalculateChessArea(int kingX, int kingY, int x, int y, Vec3i move);
    static Restrictions CalculateChessArea(Vec2i kingPos, Vec2i piecePos, Vec3i move) {
        return CalculateChessArea(kingPos.x, kingPos.y, piecePos.x, piecePos.y, move);
    }
    // Would the piece on (x, y), read at tier z + upTier, land on the enemy king with the first
    // square of one of its steps?
    bool IsPieceAttackingKing(const Piece* piece, int x, int y, int z, int upTier) const;
    bool ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const;
    // The pin of the piece on `coords`, if any.
    std::optional<Restrictions> GetRestrictions(int currentPlayer, Vec2i coords) const;
    // True when a check line against currentPlayer's king refuses `newPos`.
    bool NotInChessZone(int currentPlayer, Vec2i newPos) const;

    // Moves.
    std::vector<Vec2i> CalculateMoves(const Piece* piece, int x, int y, int tier) const;
    std::vector<Vec2i> CalculatePieceAttacks(const Piece* piece, int x, int y, int z) const;
    // The stored destinations of the piece on `pos`; empty when none are stored.
    const std::vector<Vec2i>& GetPieceMoves(Vec2i pos) const;
    bool IsMoveAdditive(int type, int i, int tier) const;

    // Spawning.
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece, bool place) const;
    std::vector<Vec2i> CalculateChessSpawns(const Piece* piece) const;
    std::vector<Vec2i> CAPTAIN_CalculateSpawnPositions(const Piece* piece) const;
    bool CaptainHitsKing(int currentPlayer, int x, int y) const;
    int GetAvailablePiecesCount(int currentPlayer) const;

    // Movable pieces.
    void CalculateMovablePiecesAndUpdateAttacks();
    void CalculateMovablePieces();

    // Apply and undo. An applied move or drop is recorded in `turns` and recomputes the derived
    // state; a refused one (a square off the board, a full tower to land on) changes nothing and
    // records nothing, so the caller must not Undo it.
    // Returns the captured piece (null when none); `applied`, when given, says whether the move
    // was made.
    Piece* MovePiece(Piece* piece, Vec2i pos, int z, Vec2i newpos, bool* applied = nullptr);
    // Whether the drop was made.
    bool SpawnPiece(Piece* piece, Vec2i newPos);
    // Takes back the last turn of `turns` (nothing when there is none); does not recompute.
    void Undo();

    // Diagnostics (information level); no effect on play.
    void DEBUG_AttackMatrix() const;
    void DEBUG_RealAttackMatrix() const;
    void DEBUG_TradesMatrix() const;
    void DEBUG_ChessZones() const;
    void Debug_Attack_IsQeual(const BoardView& other) const;
    void DebugMovablePieces() const;
    void DEBUG_ResetAll();

    // The pattern table in force (an empty one when none is set).
    static const PatternTable& Patterns();

  private:
    // The top of every tower, captured at the start of a recomputation so that the walks read
    // one cell per square.
    struct Top {
        Piece* piece = nullptr;
        int tier = -1;
    };
    void CaptureTops();
    const Top& TopAt(Vec2i s) const { return tops_[s.x][s.y]; }
    void AddAttacks(const Piece* piece, int type, int x, int y, int z);
    void ComputeAttacksMatrix();
    void DeriveMovablePieces();
    bool InCheck(int player) const;

    std::array<std::array<Top, MAX_TILES>, MAX_TILES> tops_{};
};

}  // namespace stackmate
