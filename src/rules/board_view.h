#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rules/attack.h"
#include "rules/board.h"
#include "rules/compiled_patterns.h"
#include "rules/patterns.h"
#include "rules/piece.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "rules/position.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/square_map.h"
#include "rules/unassigned_pieces.h"
#include "rules/vec.h"

namespace stackmate {

// A self-contained copy of a position with everything the rules derive from it: the attack
// matrix, check lines, General records, every top piece's reach and every legal move. The
// searching computer player clones one and applies and undoes candidate moves on the clone.
class BoardView : public Position {
  public:
    // Per player, the squares of the pieces with at least one legal move.
    std::array<std::vector<Vec2i>, 2> movablePieces;
    std::array<UnassignedPieces, 2> spawnablePieces;
    // Turn history of this copy, newest at the back; MovePiece and SpawnPiece append, Undo
    // takes the last one.
    std::vector<PlayerTurns> turns;
    // Reach of every top piece (both players), filled x-major, then y.
    SquareListMap piecesAttacks;
    // Legal destinations of every movable piece.
    SquareListMap piecesMoves;

    // `patterns` is the table in force (kept alive by the caller; null: the empty table).
    explicit BoardView(int tiles = MAX_TILES, int formatType = 0,
                       const RulePatterns* patterns = nullptr);
    BoardView(const Board& board, const std::array<UnassignedPieces, 2>& unassignedPieces,
              int formatType, const std::vector<PlayerTurns>& turns,
              const RulePatterns* patterns = nullptr);

    // Takes over a live position, recomputes, then takes clones of the reserves and a copy of
    // the history.
    void UpdateBoard(const Board::Table& liveTable, const std::array<Vec2i, 2>& kingSquares,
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

    // Attacks and check.
    void CalculateAttacksMatrix();
    void CalculateAttacks(const Piece* piece, int type, int x, int y, int z);
    using Position::CalculateChessArea;
    static Restrictions CalculateChessArea(Vec2i kingPos, Vec2i piecePos, Vec3i move) {
        return CalculateChessArea(kingPos.x, kingPos.y, piecePos.x, piecePos.y, move);
    }
    // Would the piece on (x, y), read at tier z + upTier, land on the enemy king with the first
    // square of one of its steps?
    bool IsPieceAttackingKing(const Piece* piece, int x, int y, int z, int upTier) const {
        return ReachesKing(piece, x, y, z + upTier, nullptr) != 0;
    }

    // Moves.
    std::vector<Vec2i> CalculateMoves(const Piece* piece, int x, int y, int tier) const {
        std::vector<Vec2i> moves;
        WalkMoves(piece, x, y, tier, piece != nullptr ? piece->owner : 0, &moves);
        return moves;
    }
    std::vector<Vec2i> CalculatePieceAttacks(const Piece* piece, int x, int y, int z) const {
        return CoveredSquares(piece, x, y, z);
    }
    // The stored destinations of the piece on `pos`; empty when none are stored.
    const std::vector<Vec2i>& GetPieceMoves(Vec2i pos) const;

    // Spawning.
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece, bool place) const;
    // The same squares appended to `out`, for a caller that keeps its list from one call to the
    // next (a search, which would otherwise allocate one a node and kind).
    void AppendSpawnPositions(const Piece* piece, bool place, std::vector<Vec2i>& out) const;
    int GetAvailablePiecesCount(int currentPlayer) const;

    // Movable pieces.
    void CalculateMovablePiecesAndUpdateAttacks();
    void CalculateMovablePieces();
    // Calls visit(n, top, topTier) for every square that `piece`, the top (on `tier`) of square
    // `p`, may move to, in the order of its reach list, with the top found there: the one test of
    // a move's legality of every derivation, also for a search that makes its own list of turns.
    // Reads the reach list stored under `p` (entered in piecesAttacks or not), the check lines
    // and General records, and the tops as last captured (CaptureTops, CaptureTop), all of which
    // the caller keeps current; `ownInCheck` says whether the mover's king is attacked. With
    // `fillCells` the attack cells' piece lists get the piece (at its legal targets and the own
    // full towers it defends); with `capturesOnly` only the targets that hold an enemy top are
    // visited.
    template <class Visit>
    void ForEachLegalTarget(Vec2i p, Piece* piece, int tier, bool ownInCheck, bool fillCells,
                            bool capturesOnly, Visit&& visit);

    // Apply and undo, through the position's one make and undo (DoMove, DoDrop, UndoTurn): a
    // board copy never promotes and never changes a reserve. An applied move or drop is recorded
    // in `turns` and recomputes the derived state; a refused one (a square off the board, a mover
    // that is not the top of `pos`, a full tower to land on) changes nothing and records nothing,
    // so the caller must not Undo it.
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

  private:
    // The moves of the pieces on `squares` (every reach key), with the attack cells' piece lists.
    void DeriveMovablePieces(std::span<const Vec2i> squares);
};

template <class Visit>
void BoardView::ForEachLegalTarget(Vec2i p, Piece* piece, int tier, bool ownInCheck, bool fillCells,
                                   bool capturesOnly, Visit&& visit) {
    const int o = piece->owner;
    const int e = OtherPlayer(o);
    const bool isKing = piece->type == KING;
    const Attack& enemyHere = attacks[e][p.x][p.y];  // what the enemy does to this square
    // The pin is looked for at the first square that passes every other test (most pieces
    // have none to pass when only captures are asked for).
    bool pinKnown = tier != 0 || isKing || !enemyHere.HasDirection();
    std::optional<Restrictions> pin;
    for (const Vec2i n : piecesAttacks.At(p)) {
        const auto [top, topTier] = TopAt(n);
        if (capturesOnly && (top == nullptr || top->owner == o)) continue;
        if (top != nullptr) {
            if (top->type == KING) continue;
            if (StaysOnGround(piece->type, formatType) && !(topTier == 0 && top->owner == e))
                continue;
        }
        if (isKing) {
            if (attacks[e][n.x][n.y].attacks != 0) continue;
            if (tier == 0 && enemyHere.Contains({n.x - p.x, n.y - p.y})) continue;
        } else if (ownInCheck && NotInChessZone(o, n)) {
            continue;
        }
        if (!pinKnown) {
            pin = GetRestrictions(o, p);
            pinKnown = true;
        }
        if (pin && !pin->IsMoveAllowed(p, n)) continue;
        if (fillCells) {
            Attack& cell = attacks[o][n.x][n.y];
            cell.pieces.push_back(piece);
            cell.positions.push_back(p);
        }
        if (top != nullptr && topTier >= 2 && top->owner == o) continue;  // defended only
        visit(n, top, topTier);
    }
}

}  // namespace stackmate
