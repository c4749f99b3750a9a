#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "ai/ai_host.h"
#include "ai/computer_player.h"
#include "ai/heuristic_trace.h"
#include "ai/planned_move.h"
#include "ai/trade_grid.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// The first generation of computer player, and the base of the searching ones: holds what the
// game feeds it before every move, places pieces by a fixed stacking plan, chooses a free move
// by a one-ply heuristic over the trade grid, and performs the chosen move one second later.
// Asked as tutor it shows the move instead of playing it.
class AI : public ComputerPlayer {
  public:
    // The no-stack marker of `stackPos`.
    static constexpr Vec2i NO_STACK{-1, 0};
    // The delay between a decision and the move.
    static constexpr double MOVE_DELAY = 1.0;

    explicit AI(AIHost* host = nullptr);
    ~AI() override;
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    void SetHost(AIHost* host) { host_ = host; }
    AIHost* Host() const { return host_; }

    void ResetTip() override {}
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
    // The free-move choice of MakeMove without the move: every movable piece's moves, then the
    // reserve; the best is left in `plannedMove`. False when there is none. `level` is only
    // written to the timing line.
    bool ChooseFreeMove(int level);
    // Told of every candidate record of the free-move choice; null (the game's case) for none.
    void SetHeuristicObserver(HeuristicObserver* observer) { observer_ = observer; }

    void SetPlayer(int currentPlayer) override { player = currentPlayer; }
    void SetAttackedPieces(std::vector<Piece*> list) override { attackedPieces = std::move(list); }
    void SetMovablePieces(std::vector<Piece*> list) override { movablePieces = std::move(list); }
    void SetMovableEnemyPieces(std::vector<Piece*> list) override;
    void SetAttackedEnemyPieces(std::vector<Piece*> list) override;
    void SetTrades(const TradeGrid& trades) override { attackTrades = trades; }
    void SetKingsPosition(Vec2i white, Vec2i black) override { kingsPos = {white, black}; }
    void SetTiles(int _tiles) override { tiles = _tiles; }
    void SetStacks(int _stacks) { stacks = _stacks; }

    // Performs `plannedMove` as the side's turn.
    void DelayedMove();
    // Cancels a pending DelayedMove; a reserve piece taken out for it goes back to its reserve.
    void StopMove() override;
    bool IsMovePending() const;

    // Places one piece of the placement phase by the stacking plan; true if it did.
    bool PlacePiece();
    bool ValidatePos(Vec2i pos) const;
    // Placement bookkeeping after the side's spawn on `pos` was taken back.
    void OnUndo(Vec2i pos) override;

    // Trade-grid updates for a candidate move.
    void UpdateTrades(TradeGrid& grid, const std::vector<Vec2i>& squares, int points) const;
    void UpdateRangeAttacks(TradeGrid& grid, Vec2i pos, const std::vector<Vec2i>& directions,
                            int points, Vec2i origin) const;
    void UpdateRangeAttacks(TradeGrid& grid, Vec2i pos, int currentPlayer, int points,
                            Vec2i origin) const;
    std::vector<Vec2i> UpdateKingAttacks(int currentPlayer, TradeGrid& grid) const;
    void UpdateSubpiecesAttacks(TradeGrid& grid) const;
    PlannedMove CalculateMoveScore(const TradeGrid& grid, const Piece* movedPiece);

    std::array<int, 14> pieceScore = {0, 1, 2, 12, 9, 11, 5, 6, 10, 8, 3, 4, 7, 30};
    std::vector<Piece*> attackedPieces;
    std::vector<Piece*> movablePieces;
    std::vector<Piece*> movableEnemyPieces;
    std::vector<Piece*> attackedEnemyPieces;
    std::vector<Vec2i> attackedEnemyPositions;
    TradeGrid attackTrades{};
    std::array<Vec2i, 2> kingsPos{};
    int player = -1;
    int difficulty = 5;
    int stacks = 0;
    Vec2i stackPos = NO_STACK;
    std::optional<PlannedMove> plannedMove;
    int tiles = 9;
    std::chrono::steady_clock::time_point ts;
    int TS_moves = 0;

  protected:
    // Schedules DelayedMove for `move`; a reserve piece is first replaced by the live reserve
    // piece of its type from `side`'s reserve. False when that reserve piece is gone.
    bool ScheduleMove(PlannedMove move, int side, double delay = MOVE_DELAY);
    // The tutor's text for a candidate, the start square being the piece's current square.
    Hint TipFor(const PlannedMove& move) const;
    // Writes the diagnostic timing line.
    void LogTiming(int level, int candidates) const;

    AIHost* host_ = nullptr;

  private:
    int Value(const Piece* piece) const;
    bool Worth(const Piece* piece) const;
    bool PlaceOn(Piece* piece, Vec2i square);
    Vec2i ChooseBaseSquare(Vec2i king);
    CandidateDecision ApplyAcceptanceRules(PlannedMove& best, PlannedMove& candidate, Piece* P,
                                           Vec2i O, Vec2i T, const TradeGrid& grid,
                                           const std::vector<Vec2i>& A, const Piece* captured);
    void ChooseAmongMoves();
    void ChooseAmongDrops();

    // The reserve piece taken out for the pending move, returned by StopMove.
    Piece* takenReservePiece_ = nullptr;
    HeuristicObserver* observer_ = nullptr;
};

}  // namespace stackmate
