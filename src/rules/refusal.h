#pragma once

#include <string_view>
#include <vector>

#include "rules/formats_and_modes.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

class Position;
class LivePosition;

// Why the rules refuse a turn. The names the command line prints are RefusalName's.
enum class RefusalReason : int {
    NONE = 0,                // nothing refuses the turn
    NOT_YOUR_TURN,           // the turn belongs to the side that is not to move
    GAME_OVER,               // the game has ended: the side to move has no turn at all
    NO_PIECE,                // no piece stands on the square to move from
    OUT_OF_REACH,            // no step of the piece's pattern from its tier leads there
    BLOCKED,                 // the step that leads there is stopped by a piece on the way
    ONTO_KING,               // nothing ever lands on a king
    TOWER_FULL,              // the tower there already has three pieces
    FORTRESS_NOT_ON_GROUND,  // a fortress stays on the ground (empty squares, lone enemies)
    KING_NOT_ON_GROUND,      // formats 0 and 1: the king stays on the ground as well
    NO_DROPS,                // format 1 has no reserve to drop from
    RESERVE_EMPTY,           // no piece of that kind is left in the reserve
    PIECE_LIMIT,             // 26 pieces of the side stand on the board already
    DROP_ZONE,               // outside the ranks a drop may go to
    PAWN_ON_OWN_PAWN,        // format 2: a pawn joins no tower holding a pawn of its side
    ONTO_ENEMY,              // a drop onto an enemy piece (allowed in format 2 only)
    DROP_GIVES_CHECK,        // a placed piece may not attack the enemy king from where it lands
    PINNED,                  // the piece shields its king from a ray (or a General's leap)
    KING_ATTACKED,           // the king would stand on a square the enemy attacks
    CHECK_NOT_ANSWERED,      // the side is in check and the turn does not answer it
    PIECE_BELOW,             // stepping off the enemy piece below would uncover an attack
    PLACEMENT,               // the placement phase's own limits
};

// Which limit of a reason with several: the placement's and the drop zone's.
enum class RefusalCase : int {
    NONE = 0,
    KING_FIRST,            // placement: the king is placed first (and only then)
    HOME_ROWS,             // placement: on the own home rows only
    PLACEMENT_COMPLETE,    // placement: the side has placed its 26 pieces
    MOVES_AFTER_PLACING,   // placement: no piece moves before the free moves begin
    OWN_SIX_RANKS,         // drop zone: format 2 drops stay on the own six ranks
    CHECK_BLOCKING_RANKS,  // drop zone: a drop against a check goes on the own first three ranks
};

// A piece the reason names (its kind and owner), or a square (kind NONE); `cell` is where,
// with the tier.
struct RefusalDetail {
    PIECE_TYPE kind = NONE;
    int owner = -1;
    Vec3i cell;

    bool NamesPiece() const { return kind != NONE; }
    friend bool operator==(const RefusalDetail&, const RefusalDetail&) = default;
};

struct Refusal {
    RefusalReason reason = RefusalReason::NONE;
    RefusalCase limit = RefusalCase::NONE;
    std::vector<RefusalDetail> details;
    // The square the refused turn went to ({-1, -1} when the reason concerns none).
    Vec2i at{-1, -1};

    Refusal() = default;
    explicit Refusal(RefusalReason reason, RefusalCase limit = RefusalCase::NONE)
        : reason(reason), limit(limit) {}

    bool Refused() const { return reason != RefusalReason::NONE; }
};

// A turn to judge: a move of the top piece of `from`, or a drop of a piece of `kind` from the
// reserve of `owner`, to `to`.
struct TurnQuery {
    bool drop = false;
    Vec2i from{-1, -1};
    PIECE_TYPE kind = NONE;
    int owner = 0;
    Vec2i to{-1, -1};

    static TurnQuery Move(Vec2i from, Vec2i to) { return {false, from, NONE, 0, to}; }
    static TurnQuery Drop(PIECE_TYPE kind, int owner, Vec2i to) {
        return {true, {-1, -1}, kind, owner, to};
    }
};

// What the position does not hold: the side to move, the phase and mode of the game, and how
// many pieces of the drop's kind its owner still has in the reserve (a piece held for placing
// counted).
struct RefusalContext {
    int side = 0;
    GAME_STATE phase = FREE_MOVES;
    GAME_TYPE mode = VERSUS_PLAYER;
    int inReserve = 0;
};

// Why the rules of the position's form refuse `turn`, with the pieces and squares involved;
// reason NONE when nothing does. The position's attacks, check lines and General records must
// describe its table (as after the hand-over's recomputation). It answers exactly as the form's
// own lists of moves and drops do: NONE for every turn they hold, a reason for every other.
Refusal ExplainRefusal(const Position& position, const RefusalContext& context,
                       const TurnQuery& turn);
// The same over the live table (the kings' squares are read from it first).
Refusal ExplainRefusal(const LivePosition& position, const RefusalContext& context,
                       const TurnQuery& turn);

// Why the piece of a move (turn.from) or the reserve kind of a drop (turn.kind, turn.owner) has
// no turn at all, to any square (turn.to is not read): reason NONE when it has one. The reason
// given is the most telling one its squares have: the piece below, a pin, check, an attacked
// square, then the first other one, then a blocked way; OUT_OF_REACH, naming no square, when
// no step leads anywhere.
Refusal ExplainNoTurn(const Position& position, const RefusalContext& context, TurnQuery turn);
Refusal ExplainNoTurn(const LivePosition& position, const RefusalContext& context, TurnQuery turn);

// How a form's rules judge one turn: legal when their lists hold it, else why not.
struct TurnJudgement {
    bool legal = false;
    Refusal refusal;
};

// "not-your-turn", "game-over", ...; "legal" for NONE.
std::string_view RefusalName(RefusalReason reason);

}  // namespace stackmate
