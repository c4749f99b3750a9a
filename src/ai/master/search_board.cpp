/*
 * Keeps a private copy of the position that the search can change and take back cheaply, with its
 * hash, turn history and undo stack in step. Make and Unmake only mark the touched squares and
 * drop the derived data; attack counts, published attacks and full move lists are worked out again
 * when a caller asks for them. Each level of that data builds on the one before, and `derived_`
 * records how far the current position has got. Reset must come first, and each successful Make or
 * MakeNull is taken back by its own counterpart, last one first.
 */
#include "ai/master/search_board.h"

#include <bitset>
#include <span>

#include "ai/master/zobrist.h"
#include "rules/draw_rules.h"
#include "rules/patterns.h"
#include "rules/turn_lines.h"

namespace stackmate::master {

void SearchBoard::Reset(const BoardView& source, int sideToMove, bool placement,
                        const std::vector<PlayerTurns>& recent) {
    source.CloneInto(view_);
    attacks_.Rebuild(view_);
    checkReach_.Build(view_.Rules().Compiled());
    evaluation_.Forget();  // read again at the first evaluation, with the search's weights
    // The rebuild has just derived the attacks, so the first query need not repeat it.
    derived_ = Derived::ATTACKS;
    side_ = sideToMove;
    placement_ = placement;
    hash_ = Zobrist::Keys().FromScratch(view_, side_, placement_);
    turns_.clear();
    // Room for the turns of the search on top of the game's own keeps the vector from growing at
    // each new depth.
    turns_.reserve(recent.size() + 256);
    for (const PlayerTurns& t : recent)
        turns_.push_back({t.type, t.originalPos, t.destinationPos});
    undo_.clear();
    undo_.reserve(256);
}

// A cheap filter for ordering: it asks whether the piece, as it will act on its landing tier,
// could reach the enemy king. The test is given no board, so pieces in between do not count, and
// only the landing piece is looked at. Without an enemy king on the board the answer is no.
bool SearchBoard::MayGiveCheck(const Move& move) const {
    const Vec2i king = view_.table.kingPos[OtherPlayer(side_)];
    if (!view_.table.ValidatePos(king)) return false;
    const int tier = move.landingTier;
    const int below = tier > 0 ? KindOf(view_.table.table[move.toX][move.toY][tier - 1]) : NONE;
    return checkReach_.Reaches(EffectiveKind(move.mover, tier, below), tier, side_,
                               {move.toX, move.toY}, king);
}

void SearchBoard::RaiseChecks(MoveList& list, int32_t score) const {
    // Moves already at or above `score`, such as the transposition move and the killers, keep
    // their place; captures are ranked by value and are left out.
    for (int i = 0; i < list.size; ++i)
        if (list.scores[i] < score && !list.moves[i].IsCapture() && MayGiveCheck(list.moves[i]))
            list.scores[i] = score;
}

const BoardView& SearchBoard::AttackCounts() {
    // Only a position changed since the last derivation needs the update, so repeated calls cost
    // nothing.
    if (derived_ == Derived::NONE) {
        attacks_.Update(view_);
        derived_ = Derived::COUNTS;
    }
    return view_;
}

int SearchBoard::Evaluate(const EvalWeights& weights) {
    // Weights are told apart by address, so another weights object forces a full rebuild before
    // the score is read.
    if (evaluation_.Weights() != &weights) evaluation_.Rebuild(view_, weights);
    AttackCounts();
    return evaluation_.Score(view_, side_, attacks_.ReachTotals());
}

const BoardView& SearchBoard::Attacks() {
    AttackCounts();
    attacks_.Publish(view_);  // the keys too after a derivation of one side's moves
    // Only the step up from COUNTS clears the stored moves; at FULL they belong to this position
    // and must stay.
    if (derived_ == Derived::COUNTS) {
        view_.piecesMoves.Clear();  // those of an earlier position
        derived_ = Derived::ATTACKS;
    }
    return view_;
}

// Empties the lists a full derivation left in the attack cells but keeps the attack counts, which
// are maintained separately.
void SearchBoard::ForgetMoves() {
    view_.piecesMoves.Clear();
    cellsFilled_ = false;
    for (auto& layer : view_.attacks)
        for (auto& rank : layer)
            for (Attack& cell : rank) {
                cell.pieces.clear();
                cell.positions.clear();
            }
}

const BoardView& SearchBoard::View() {
    if (derived_ != Derived::FULL) {
        Attacks();
        // The cells may still hold the lists of an earlier position, and clearing all of them is
        // worth it only when a full derivation has filled them.
        if (cellsFilled_) ForgetMoves();
        view_.piecesMoves.Clear();
        view_.CalculateMovablePiecesAndUpdateAttacks();
        cellsFilled_ = true;
        derived_ = Derived::FULL;
    }
    return view_;
}

void SearchBoard::GenerateMoves(MoveList& out, bool capturesOnly) {
    const Board& board = view_.table;
    const int side = side_;
    out.Clear();
    // What the legality tests read: the attack counts, reach lists and check lines.
    AttackCounts();
    attacks_.PublishLines(view_);
    // During placement no piece on the board may move, so only the drops below are generated.
    if (!placement_) {
        // The turns straight from the legality test of each top piece, in the board copy's
        // order (its squares, then each reach list), without storing its moves.
        const bool inCheck = view_.KingAttacks(side) != 0;
        attacks_.ForEachSquareOf(side, capturesOnly, [&](Vec2i from) {
            const auto [moving, fromTier] = board.GetPieceWithTier(from.x, from.y);
            // One Move serves all targets of the piece, so the callback must set every destination
            // field each time, `captured` included, or a quiet move would inherit the capture
            // before it.
            Move m;
            m.fromX = static_cast<int8_t>(from.x);
            m.fromY = static_cast<int8_t>(from.y);
            m.fromTier = static_cast<int8_t>(fromTier);
            m.mover = static_cast<int8_t>(moving->type);
            SquareMask seen;  // a square reached by two steps is listed once
            view_.ForEachLegalTarget(
                from, moving, fromTier, inCheck, false, capturesOnly,
                [&](Vec2i to, const Piece* top, int topTier) {
                    const size_t square = SquareMask::Index(to);
                    if (seen.test(square)) return;
                    seen.set(square);
                    // Landing on a top piece of one's own is stacking, not a capture.
                    const bool capture = top != nullptr && top->owner != side;
                    m.toX = static_cast<int8_t>(to.x);
                    m.toY = static_cast<int8_t>(to.y);
                    m.landingTier = static_cast<int8_t>(LandingTier(top, topTier, side));
                    m.captured = static_cast<int8_t>(capture ? top->type : NONE);
                    out.Add(m);
                });
        });
    }
    const BoardView& v = view_;
    // A drop takes nothing, so a captures-only list ends here, as does that of a side with its
    // full number of pieces on the board.
    if (capturesOnly || board.piecesCount[side] >= MAX_PLACED_PIECES) return;
    const UnassignedPieces& reserve = v.spawnablePieces[side];
    // The king is placed before any other piece.
    const bool kingFirst = placement_ && !reserve.unassigned[KING].empty();
    // With the king still to place the loop runs for KING alone; otherwise it covers each reserve
    // kind from PAWN.
    for (int kind = kingFirst ? KING : PAWN; kind < (kingFirst ? KING + 1 : RESERVE_KINDS);
         ++kind) {
        if (reserve.unassigned[kind].empty()) continue;
        // Pieces of one kind share their drop squares here, so the back one stands for all; it is
        // also the one Make takes.
        const Piece* piece = reserve.unassigned[kind].back();
        std::bitset<MAX_TILES * MAX_TILES> seen;  // a square listed twice is kept once
        dropSquares_.clear();
        v.AppendSpawnPositions(piece, placement_, dropSquares_);
        for (const Vec2i s : dropSquares_) {
            const size_t square = static_cast<size_t>(s.x * MAX_TILES + s.y);
            if (seen.test(square)) continue;
            seen.set(square);
            Move m;
            m.toX = static_cast<int8_t>(s.x);
            m.toY = static_cast<int8_t>(s.y);
            // A dropped piece lands one tier above the present top of the tower.
            m.landingTier = static_cast<int8_t>(board.GetTowerTier(s.x, s.y) + 1);
            m.dropKind = static_cast<int8_t>(kind);
            m.mover = static_cast<int8_t>(kind);
            out.Add(m);
        }
    }
}

void SearchBoard::PassTurn() {
    const Board& board = view_.table;
    if (placement_ && board.piecesCount[0] >= MAX_PLACED_PIECES &&
        board.piecesCount[1] >= MAX_PLACED_PIECES) {
        // The last placement ends the phase; player 0 makes the first free move.
        placement_ = false;
        hash_ ^= Zobrist::Keys().Placement();
        // The side key changes only if the side does: after a last placement by player 1 the turn
        // passes to 0 and the key flips, after one by player 0 it stays.
        if (side_ != 0) hash_ ^= Zobrist::Keys().SideToMove();
        side_ = 0;
        return;
    }
    side_ = OtherPlayer(side_);
    hash_ ^= Zobrist::Keys().SideToMove();
}

bool SearchBoard::Make(const Move& move) {
    const Zobrist& keys = Zobrist::Keys();
    // The record takes the hash, side and phase before the turn, so that Unmake can restore them
    // without working anything out.
    UndoRecord record{hash_, side_, placement_, nullptr, NONE, {}, {}};
    uint64_t hash = hash_;
    // The board copy's history: its Undo takes the turn back.
    std::vector<PlayerTurns>& history = view_.turns;
    if (move.IsDrop()) {
        std::vector<Piece*>& queue = view_.spawnablePieces[side_].unassigned[move.dropKind];
        if (queue.empty()) return false;
        Piece* piece = queue.back();
        // The count is read before the piece leaves the queue, since the hash needs the number
        // before and after.
        const int count = static_cast<int>(queue.size());
        const Vec2i to{move.toX, move.toY};
        if (!view_.DoDrop(piece, to, history)) return false;
        queue.pop_back();
        const int tier = history.back().originalPos.z;
        // The reserve is hashed by its count: dropping one of three swaps the key for 3 with the
        // key for 2, then adds the piece on its square.
        hash ^= keys.Reserve(side_, move.dropKind, count) ^
                keys.Reserve(side_, move.dropKind, count - 1) ^ keys.Cell(to.x, to.y, tier, piece);
        record.dropped = piece;
        evaluation_.TouchReserves();
        record.kind = move.dropKind;
        record.from = record.to = to;
    } else {
        const Vec2i from{move.fromX, move.fromY};
        const Vec2i to{move.toX, move.toY};
        const auto [piece, fromTier] = view_.table.GetPieceWithTier(from.x, from.y);
        if (piece == nullptr || !view_.DoMove(piece, {from.x, from.y, fromTier}, to, history))
            return false;
        const PlayerTurns& made = history.back();
        const int landing = made.destinationPos.z;
        hash ^= keys.Cell(from.x, from.y, fromTier, piece) ^ keys.Cell(to.x, to.y, landing, piece);
        // The taken piece stood on the tier where the mover lands, so the same cell key, applied
        // once more, removes it from the hash.
        if (made.otherPiece != nullptr) hash ^= keys.Cell(to.x, to.y, landing, made.otherPiece);
        record.from = from;
        record.to = to;
    }
    const PlayerTurns& made = history.back();
    // This short history runs parallel to the board copy's own and feeds the repetition tests.
    turns_.push_back({made.type, made.originalPos, made.destinationPos});
    // Only the two squares of the turn changed, and marking both lets the next derivation update
    // instead of rebuild. A drop has the same square twice.
    attacks_.Touch(record.from);
    attacks_.Touch(record.to);
    evaluation_.Touch(record.from);
    evaluation_.Touch(record.to);
    derived_ = Derived::NONE;
    // The new hash must be in place before PassTurn, which applies the side and phase keys to
    // `hash_` itself.
    hash_ = hash;
    undo_.push_back(record);
    PassTurn();
    return true;
}

// Takes back the last successful Make and needs its record on top of the stack; a null move has no
// turn in the histories and must go through UnmakeNull.
void SearchBoard::Unmake() {
    const UndoRecord record = undo_.back();
    undo_.pop_back();
    turns_.pop_back();
    view_.Undo();
    attacks_.Touch(record.from);
    attacks_.Touch(record.to);
    evaluation_.Touch(record.from);
    evaluation_.Touch(record.to);
    if (record.dropped != nullptr) {
        // The board's undo does not refill the search's queue. Pushing to the back restores the
        // old order, so the next drop of that kind takes the same piece.
        view_.spawnablePieces[record.side].unassigned[record.kind].push_back(record.dropped);
        evaluation_.TouchReserves();
    }
    hash_ = record.hash;
    side_ = record.side;
    placement_ = record.placement;
    derived_ = Derived::NONE;
}

// Passes without a turn: the pieces stay put, so the derived attacks remain valid, and no history
// entry is added that the repetition tests could read.
void SearchBoard::MakeNull() {
    undo_.push_back({hash_, side_, placement_, nullptr, NONE, {}, {}});
    side_ = OtherPlayer(side_);
    hash_ ^= Zobrist::Keys().SideToMove();
}

void SearchBoard::UnmakeNull() {
    const UndoRecord record = undo_.back();
    undo_.pop_back();
    hash_ = record.hash;
    // The phase needs no restoring because MakeNull leaves it alone.
    side_ = record.side;
}

int SearchBoard::KingAttacks(int side) {
    const BoardView& v = AttackCounts();
    const Vec2i king = v.table.kingPos[side];
    // A king not yet placed cannot be attacked, so the side counts as not in check.
    if (!v.table.ValidatePos(king)) return 0;
    return v.attacks[OtherPlayer(side)][king.x][king.y].attacks;
}

bool SearchBoard::IsRepetition() const {
    return stackmate::IsRepetition(std::span<const Turn>(turns_));
}

// Tells whether the last four turns led back to the position before them, which takes each side
// moving out and back. If one side plays A to B, the other C to D, then B to A and D to C, each of
// the two newest turns reverses the one two turns earlier. A turn of another type than MOVE among
// the four rules it out.
bool SearchBoard::RepeatsPosition() const {
    const size_t n = turns_.size();
    if (n < 4) return false;
    // Counts from the end: 0 is the last turn played, 3 the oldest of the four.
    auto newest = [&](size_t k) -> const Turn& { return turns_[n - 1 - k]; };
    for (size_t k = 0; k < 4; ++k)
        if (newest(k).type != MOVE) return false;
    auto takesBack = [](const Turn& later, const Turn& earlier) {
        return later.originalPos == earlier.destinationPos &&
               later.destinationPos == earlier.originalPos;
    };
    return takesBack(newest(0), newest(2)) && takesBack(newest(1), newest(3));
}

bool SearchBoard::IsBareMaterial() const {
    // Pieces in reserve are passed along with those on the board, since they can still come into
    // play.
    return stackmate::IsBareMaterial(view_.table.piecesCount, view_.spawnablePieces);
}

}  // namespace stackmate::master
