#pragma once

#include <cstdint>
#include <vector>

#include "ai/master/check_reach.h"
#include "ai/master/eval_weights.h"
#include "ai/master/incremental_attacks.h"
#include "ai/master/incremental_evaluation.h"
#include "ai/master/move.h"
#include "rules/board_view.h"
#include "rules/player_turns.h"

namespace stackmate::master {

// The search's one window on the rules: a board copy with make and unmake of search moves, the
// side to move, the phase, the incremental position hash and the recent turns that the game's
// repetition rule reads. Everything the search knows about legality comes from the board copy's
// own derivation of moves and drops.
class SearchBoard {
  public:
    // Takes a copy of `source` (whose derived state must be current), the side to move, the phase
    // and the recent turns of the game, newest at the back.
    void Reset(const BoardView& source, int sideToMove, bool placement,
               const std::vector<PlayerTurns>& recent);

    int Side() const { return side_; }
    bool Placement() const { return placement_; }
    uint64_t Hash() const { return hash_; }
    int Tiles() const { return view_.table.tiles; }
    int Format() const { return view_.formatType; }
    // Turns made since Reset.
    int Ply() const { return static_cast<int>(undo_.size()); }

    // The board copy with its whole derived state brought up to date (moves included).
    const BoardView& View();
    // The board copy with its attack matrix (counts, directions, check lines, every top piece's
    // reach) up to date; the stored moves and the attack cells' piece lists may be stale.
    const BoardView& Attacks();
    // Cheaper: the attack counts, directions and every top piece's reach current; the check
    // lines, General records and the order of the reach lists may be stale. What the
    // evaluation and the check test read.
    const BoardView& AttackCounts();

    // The Master evaluation of the position from the side to move's view (Evaluate of the board
    // copy, kept by turns).
    int Evaluate(const EvalWeights& weights);

    // Every turn of the side to move; with `capturesOnly`, the moves that take an enemy top.
    void GenerateMoves(MoveList& out, bool capturesOnly = false);
    // Applies a turn through the board copy's make and undo (without its recomputation; the
    // incremental state follows the two squares the turn changed); false (nothing changed)
    // when the board copy refuses it.
    bool Make(const Move& move);
    void Unmake();
    // Passes the turn without a move (the derived state stays that of the same table).
    void MakeNull();
    void UnmakeNull();

    // Whether `move` of the side to move may attack the enemy king directly: the moved piece's
    // pattern set on its landing tier reaches the king's square from its landing square when
    // nothing stands between. Blocked lines and discovered attacks are not seen: good enough
    // for the move ordering, which raises these turns.
    bool MayGiveCheck(const Move& move) const;
    // Gives `score` to every quiet turn and drop of `list` scored below it that may give check.
    void RaiseChecks(MoveList& list, int32_t score) const;

    // How many times the enemy attacks `side`'s king.
    int KingAttacks(int side);
    bool InCheck(int side) { return KingAttacks(side) > 0; }
    // The game ends drawn by its repetition rule (draw_rules.h) after the last turn.
    bool IsRepetition() const;
    // The last turn brought back the position of four turns before: the last four turns are
    // plain moves and the last two take back the two before them (the first half of the game's
    // repetition rule).
    bool RepeatsPosition() const;
    // The game ends drawn after the last turn: its repetition rule or bare material.
    bool IsDraw() const { return IsRepetition() || IsBareMaterial(); }
    // Both sides are down to bare material (draw_rules.h).
    bool IsBareMaterial() const;
    Vec2i KingSquare(int side) const { return view_.table.kingPos[side]; }

  private:
    // A turn as the draw rules read it.
    struct Turn {
        TURN_TYPE type = MOVE;
        Vec3i originalPos, destinationPos;
    };
    struct UndoRecord {
        uint64_t hash;
        int side;
        bool placement;
        Piece* dropped;  // the reserve piece of a drop, null for a move
        int kind;
        Vec2i from, to;  // the squares whose towers the turn changed (from = to for a drop)
    };
    void PassTurn();

    // How much of the derived state is current: the search often needs only the attacks of a
    // position (the legality check after a move, the evaluation), so the moves wait until asked.
    enum class Derived { NONE, COUNTS, ATTACKS, FULL };

    // Empties the moves a derivation stored (and the cells' piece lists it filled).
    void ForgetMoves();

    BoardView view_;
    IncrementalAttacks attacks_;
    IncrementalEvaluation evaluation_;
    CheckReach checkReach_;
    Derived derived_ = Derived::NONE;
    // The whole derivation filled the cells' piece lists since ForgetMoves.
    bool cellsFilled_ = true;
    int side_ = 0;
    bool placement_ = false;
    uint64_t hash_ = 0;
    std::vector<Vec2i> dropSquares_;  // one kind's drop squares, kept from node to node
    std::vector<Turn> turns_;
    std::vector<UndoRecord> undo_;
};

}  // namespace stackmate::master
