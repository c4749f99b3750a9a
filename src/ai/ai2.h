#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ai/ai.h"
#include "ai/check_zone.h"
#include "ai/evaluation_weights.h"
#include "ai/search_candidate.h"
#include "platform/random.h"
#include "rules/board_view.h"
#include "rules/player_turns.h"

namespace stackmate {

// Per column and side: the row of the side's rearmost top piece ([0][y] the smallest row of a
// player-0 piece, 100 if none; [1][y] the largest row of a player-1 piece, -1 if none).
using RearRows = std::array<std::array<int, 9>, 2>;

// The on-board squares around a king, in the evaluation's order, without allocating.
struct KingNeighbours {
    std::array<Vec2i, 8> squares{};
    int count = 0;
    const Vec2i* begin() const { return squares.data(); }
    const Vec2i* end() const { return squares.data() + count; }
};

// What the search prepares once per decision on the position before any candidate.
struct DecisionInputs {
    std::vector<CheckZone> checkZones;          // threats against the own king
    std::vector<CheckZone> opponentCheckZones;  // own attacks on the enemy king (level 3+)
    RearRows backline{};
    int oldHighestAttackedPiece = 0;
};

// The second generation: one-move search over a copy of the game's board view, every
// candidate scored by the position evaluation. Keeps the first generation's placement plan,
// delayed move and tips; level 1 falls back to the first generation.
class AI2 : public AI {
  public:
    struct MoveParams {
        int currentPlayer = 0;
        int level = 0;
        int currentDepth = 0;
        const BoardView* board = nullptr;
        std::vector<PlayerTurns> lastTurns;
        int score = 0;
        bool place = false;

        MoveParams(int _currentPlayer, int _level, int _currentDepth, const BoardView& _board,
                   std::vector<PlayerTurns> _lastTurns, int _score, bool _place)
            : currentPlayer(_currentPlayer),
              level(_level),
              currentDepth(_currentDepth),
              board(&_board),
              lastTurns(std::move(_lastTurns)),
              score(_score),
              place(_place) {}
    };

    // The evaluation's names for its weights (evaluation_weights.h has them all).
    static constexpr int EVALUATION_BAD_MOVE = WEIGHTS.badMove;
    static constexpr int EVALUATION_GOOD_MOVE = WEIGHTS.goodMove;
    static constexpr int EVALUATION_ATTACKED = WEIGHTS.attacked;
    static constexpr int EVALUATION_MATERIAL = WEIGHTS.material;
    static constexpr int EVALUATION_CAPTURE = WEIGHTS.capture;
    static constexpr int EVALUATION_CHECK = WEIGHTS.check;
    static constexpr int EVALUATION_BONUS_TIERING = WEIGHTS.bonusTiering;
    static constexpr int MAX_SCORE_VALUE = WEIGHTS.maxScore;

    using AI::AI;

    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
    void ResetTip() override { tipMove.reset(); }

    // One search; null when the side has no candidate.
    std::optional<PlannedMove> BestDepthMove(const MoveParams& test);
    // Scores every candidate of one decision on a copy of `test.board`, in the search's order,
    // and hands each to `visitor`. Candidates that `live` refuses are skipped, or with
    // `scoreRefused` scored too and marked. With `test.place` only the drops are tried.
    void WalkCandidates(const MoveParams& test, const DecisionInputs& inputs,
                        const LiveCandidates* live, bool scoreRefused, CandidateVisitor& visitor);
    // The last eight turns are a four-turn cycle played twice.
    bool CheckRepetition(const std::vector<PlayerTurns>& playerTurns) const;
    // The own move that continues a longer loop, or null.
    const PlayerTurns* GetLoopInterval(const std::vector<PlayerTurns>& playerTurns) const;

    // The evaluation.
    using AI::CalculateMoveScore;
    PlannedMove CalculateMoveScore(const BoardView& oldBoard, const BoardView& newBoard,
                                   Piece* movedPiece, Piece* otherPiece, Vec2i oldPos, Vec2i newPos,
                                   int level, const DecisionInputs& inputs, int otherPlayer);
    int GetTrades(const BoardView& board, Vec2i pos, int currentPlayer, int otherPlayer,
                  int level = 0) const;
    // GetTrades(...) < 0, without counting more x-ray attackers than the sign needs.
    bool IsLost(const BoardView& board, Vec2i pos, int currentPlayer, int otherPlayer) const;
    int GetPlayerTrades(const BoardView& board, Vec2i pos, int currentPlayer,
                        int otherPlayer) const;
    bool IsSubpieceAttacked(const BoardView& newBoard, Vec2i oldPos, int currentPlayer,
                            int otherPlayer, int level = 0) const;
    bool IsLosing(const BoardView& board, int currentPlayer, int otherPlayer) const;
    std::vector<Vec2i> GetKingSquare(Vec2i pos, const BoardView& board) const;
    static KingNeighbours KingNeighboursOf(Vec2i pos, const BoardView& board);
    // The per-decision inputs for `currentPlayer` to move on `board`.
    DecisionInputs PrepareInputs(const BoardView& board, int currentPlayer, int level) const;
    RearRows GetRearRows(const BoardView& board) const;
    int Score(const Piece* piece) const { return piece ? EVALUATION_PIECE_SCORE[piece->type] : 0; }

    int highestDepth = 3;
    bool AI_MOVE_Found = false;
    std::optional<PlannedMove> tipMove;
    std::optional<PlannedMove> foundmove;
    std::array<int, 14> EVALUATION_PIECE_SCORE = {0,  1,  10, 12, 15, 11, 5,
                                                  11, 10, 20, 1,  3,  13, 30};

  protected:
    // Shows a search result as the tutor's tip.
    void ShowTip(const PlannedMove& move);

  private:
    struct Exchange;
    // The steps of CalculateMoveScore, in their order, over what they share.
    struct Scoring;
    void ScanSquares(Scoring& s) const;
    bool WeighKingThreats(Scoring& s);
    void WeighStacking(Scoring& s) const;
    bool WeighTrade(Scoring& s) const;
    void PullTowardsEnemyKing(Scoring& s) const;
    void WeighCapture(Scoring& s) const;
    void WeighCheck(Scoring& s) const;
    void WeighHangingMaterial(Scoring& s) const;
    void WeighFollowUp(Scoring& s) const;
    Exchange ExchangeOf(const BoardView& board, Vec2i pos, int cp, int op) const;
    int XRayAttackers(const BoardView& board, Vec2i pos, int op, int enough) const;
    // The threat of `zone` played on a scratch copy of `newBoard`.
    int ThreatOutcome(const BoardView& newBoard, const CheckZone& zone, int cp, int op,
                      int hanging);
    int KingBox(const BoardView& oldBoard, const BoardView& newBoard, const PlannedMove& r,
                const Piece* otherPiece, Vec2i oldPos, int level, int oldHighest, int cp, int op,
                bool& ended);

    // Reused between decisions so that a decision allocates as little as possible.
    std::optional<BoardView> scratch_;
    std::optional<BoardView> threatBoard_;
};

// The third generation: the search, always at level 3.
class AI3 : public AI2 {
  public:
    using AI2::AI2;
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;
};

}  // namespace stackmate
