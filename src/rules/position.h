#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/attack.h"
#include "rules/board.h"
#include "rules/compiled_patterns.h"
#include "rules/piece.h"
#include "rules/player_turns.h"
#include "rules/restrictions.h"
#include "rules/rule_form.h"
#include "rules/rules_constants.h"
#include "rules/spawn_squares.h"
#include "rules/square_mask.h"
#include "rules/vec.h"

namespace stackmate {

// The one rules core: a position (the tower table with the kings' squares and the counts, both
// attack layers, the check lines and the General records of each side) and one implementation
// of attacks, pins, move generation and drop squares over it. Board copies (BoardView) and the
// game's live table (LivePosition) are both positions; the form each was made with decides the
// few places where their rules differ (rule_form.h). The pattern table in force is given when
// the position is made and is kept alive by its holder.
class Position {
  public:
    using AttackLayer = std::array<std::array<Attack, MAX_TILES>, MAX_TILES>;
    // What one AddAttacks walk read: `tops`, the squares whose occupant can change its result
    // (the squares a ray runs on from, a General's blocking squares, every square of a Fortress
    // or revised King whose attacks depend on what stands there); `seen`, every square it
    // reached or stopped at, whose result changes only when the enemy king arrives or leaves.
    struct WalkReads {
        SquareMask tops, seen;
    };

    Board table;
    // attacks[player][x][y]: what `player` does to square (x, y); the first `tiles` ranks and
    // files are in use.
    std::array<AttackLayer, 2> attacks;
    // Check lines against each player's king, one per attacking step.
    std::array<std::vector<Restrictions>, 2> chessZones;
    // General pin records per player (concerning that player's king).
    std::array<std::vector<Restrictions>, 2> GeneralBugs;
    int formatType = 0;

    Position(RuleForm form, int tiles, int formatType, const RulePatterns* patterns);

    RuleForm Form() const { return form_; }
    const RulePatterns& Rules() const { return *patterns_; }
    // The raw pattern table in force.
    const PatternTable& Patterns() const { return patterns_->Table(); }
    // Gives the position another pattern table (null: the empty one).
    void SetPatterns(const RulePatterns* patterns) {
        patterns_ = patterns != nullptr ? patterns : &RulePatterns::Empty();
    }
    bool IsMoveAdditive(int type, int i, int tier) const;

    // ----- making and taking back a turn -----
    // The one make and undo of a turn on the table, used by board copies, the live table, the
    // game and the search. They keep the counts and the kings' squares; a turn made is recorded
    // at the back of the caller's history. The derived state (attacks, moves) is not recomputed.
    //
    // Whether `piece` moving to `to` is promoted: a pawn ending on its promotion rows of the
    // 8 by 8 board, in a form that promotes (rule_form.h).
    bool Promotes(const Piece& piece, Vec2i to) const;
    // Moves `piece`, the top of the square of `from` (whose tier, from.z, is recorded), to `to`:
    // onto an empty square (tier 0), onto an own tower (on top) or onto an enemy top, which is
    // captured (it leaves the table and its owner's count). When the move promotes, `promoted`
    // (the caller's supply of promoted pawns) lands in the pawn's place and the pawn leaves the
    // table. False, with nothing changed or recorded, for a square off the board, a mover that
    // is not the top of `from`, a move onto its own square or onto a full own tower.
    bool DoMove(Piece* piece, Vec3i from, Vec2i to, std::vector<PlayerTurns>& history,
                Piece* promoted = nullptr);
    // Puts `piece` on top of the tower of `to` (counted); false, with nothing changed or
    // recorded, for no piece, a square off the board or a full tower. The reserve is the
    // caller's.
    bool DoDrop(Piece* piece, Vec2i to, std::vector<PlayerTurns>& history);
    // Takes back `turn`, the newest turn made on this table: the mover (the pawn of a promotion)
    // goes back to its cell, a captured piece to its own, a drop leaves the table; the counts
    // and the kings' squares come out as they were before the turn.
    void UndoTurn(const PlayerTurns& turn);

    // ----- attacks and check -----
    void ResetAttacks();
    // The top of every tower, read once before a recomputation walks the board.
    void CaptureTops();
    // The top of the one tower on `square` read again, for a caller that keeps the tops current
    // square by square after its turns.
    void CaptureTop(Vec2i square);
    // Adds the attacks of `piece` (of row `type`) standing on (x, y) at tier z: attack counts,
    // ray directions, check lines and General records; `reach`, when given, receives every
    // square the walk reaches; `read`, when given, gets the squares its result depends on
    // besides the piece's own tower. Reads the tops captured by CaptureTops.
    void AddAttacks(const Piece* piece, int type, int x, int y, int z, std::vector<Vec2i>* reach,
                    WalkReads* read = nullptr);
    // Live, revised format: the attacks of `side`'s piece directly under the enemy king.
    void AddAttacksFromUnderKing(int side);
    // That piece (null when there is none, or the form and format have no such attacks);
    // `cell` gets where it stands.
    const Piece* AttackerUnderKing(int side, Vec3i* cell = nullptr) const;
    // The cells of `side`'s pieces whose attacks reach `square` (the walks of the attack
    // matrix, so exactly the pieces its count there counts), in board order.
    std::vector<Vec3i> AttackersOf(Vec2i square, int side) const;
    static Restrictions CalculateChessArea(int kingX, int kingY, int x, int y, Vec3i move);
    // Whether the piece on (x, y), read at tier t, reaches the enemy king: 0 not, 1 with the
    // first square of a step, 2 along a ray over empty squares (only when the form walks the
    // steps); `dir` gets the step's direction.
    int ReachesKing(const Piece* piece, int x, int y, int t, Vec2i* dir) const;
    bool ContinuesToKing(int currentPlayer, Vec2i coords, Vec2i direction) const;
    // The pin of the piece on `coords`, if any.
    std::optional<Restrictions> GetRestrictions(int currentPlayer, Vec2i coords) const;
    // The line from `coords` to currentPlayer's king along `direction`, as a pin.
    Restrictions CreateRestriction(int currentPlayer, Vec2i direction, Vec2i coords) const;
    // True when a check line against `side`'s king refuses `newPos`.
    bool NotInChessZone(int side, Vec2i newPos) const;
    // The attack count on `side`'s king; 0 when the king is off the board.
    int KingAttacks(int side) const;

    // ----- moves -----
    // The legal destinations of the piece on (x, y) at `tier` into `out` (null: stops at the
    // first one); whether there is any. `checkSide` is the side whose check lines apply.
    bool WalkMoves(const Piece* piece, int x, int y, int tier, int checkSide,
                   std::vector<Vec2i>* out) const;
    // The squares the piece on (x, y) at `tier` covers (board-copy rules).
    std::vector<Vec2i> CoveredSquares(const Piece* piece, int x, int y, int tier) const;
    // Every square the piece's steps reach, stopping at the first piece (live rules).
    std::vector<Vec2i> PlainReach(const Piece* piece, Vec3i pos) const;

    // ----- drops -----
    // The drops that block `side`'s single check line.
    void AppendBlockingDrops(const Piece& piece, int side, std::vector<Vec2i>& out) const;
    // The squares of `ranks` the piece may be dropped on; `enemyTops` lets it stack on an
    // enemy piece; `removed` squares are left out.
    void AppendDropSquares(const Piece& piece, RankRange ranks, bool enemyTops,
                           const std::vector<Vec2i>& removed, std::vector<Vec2i>& out) const;
    std::vector<Vec2i> CalculateChessSpawns(const Piece* piece) const;
    std::vector<Vec2i> CAPTAIN_CalculateSpawnPositions(const Piece* piece) const;
    bool CaptainHitsKing(int currentPlayer, int x, int y) const;

    // The row a piece on (x, y) at `tier` moves by; -1 for no piece, a cell off the board or a
    // kind outside the table.
    int MoverKind(const Piece* piece, int x, int y, int tier) const;
    // The uncover rule for a piece on (x, y) at tier >= 1: false when it may not move at all;
    // `pin` gets the line it must keep to.
    bool Uncover(int x, int y, int tier, int owner, int kind,
                 std::optional<Restrictions>& pin) const;

  protected:
    struct Top {
        Piece* piece = nullptr;
        int tier = -1;
    };
    const Top& TopAt(Vec2i s) const { return tops_[s.x][s.y]; }

  private:
    int FirstSquareReachesKing(const Piece* piece, int x, int y, int t) const;
    int WalkReachesKing(const Piece* piece, int x, int y, int t, Vec2i* dir) const;

    RuleForm form_;
    const RulePatterns* patterns_;
    std::array<std::array<Top, MAX_TILES>, MAX_TILES> tops_{};
};

}  // namespace stackmate
