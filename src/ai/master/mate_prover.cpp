/*
 * Answers mate questions by trying the turns of both sides to a fixed number of attacker turns.
 * Attack needs one turn that proves the mate, Defend needs every reply to lose, and AfterAttack
 * links them, counting down the attacker's turns. Begin and End enclose each question, and running
 * out of nodes turns its answer into UNKNOWN. Turns are made on the caller's board and taken back
 * before returning.
 */
#include "ai/master/mate_prover.h"

#include "ai/master/eval_weights.h"
#include "ai/master/move_ordering.h"

namespace stackmate::master {

namespace {
// Ordering scores: the last proving turn first, then checks, then captures by the value taken.
constexpr int32_t KILLER_SCORE = 1 << 24;
// The steps keep the groups apart: a quiet check scores 1048576, a capture without check 65536
// plus the piece's value.
constexpr int32_t CHECK_SCORE = 1 << 20;
constexpr int32_t CAPTURE_SCORE = 1 << 16;
// Lifts the king's quiet steps (4096) above other quiet replies (0) but leaves them below
// captures.
constexpr int32_t KING_SCORE = 1 << 12;

int32_t CaptureValue(const Move& m) {
    return m.IsCapture() ? CAPTURE_SCORE + MASTER_WEIGHTS.pieceOnTier[m.captured][0] : 0;
}
}  // namespace

void MateProver::Begin(SearchBoard& board) {
    board_ = &board;
    nodes_ = 0;
    exhausted_ = false;
}

Proof MateProver::End(Proof answer) {
    totalNodes_ += nodes_;
    return exhausted_ ? Proof::UNKNOWN : answer;
}

Proof MateProver::Mates(SearchBoard& board, int turns) {
    Begin(board);
    return End(turns < 1 ? Proof::NO : Attack(turns, 0));
}

Proof MateProver::MatesWith(SearchBoard& board, const Move& move, int turns) {
    Begin(board);
    if (turns < 1 || !MakeLegal(move)) return End(Proof::NO);
    // The given turn took ply 0, so the defender's list is the one of ply 1.
    const Proof answer = AfterAttack(turns, 1);
    board.Unmake();
    return End(answer);
}

bool MateProver::IsMated(SearchBoard& board) {
    Begin(board);
    const bool mated = board.InCheck(board.Side()) && !HasLegalTurn(0);
    // Called only to add the nodes to the total; this one-ply answer does not depend on the
    // budget.
    End(Proof::NO);
    return mated;
}

// After false the board stands as before, so a caller owes an Unmake only after true. Turns that
// turn out to leave the king attacked count against the budget too. Running out only sets a flag,
// which callers read after their Unmake, so the board is unwound in order.
bool MateProver::MakeLegal(const Move& move) {
    const int mover = board_->Side();
    if (!board_->Make(move)) return false;
    if (++nodes_ > budget_) exhausted_ = true;
    if (board_->InCheck(mover)) {
        board_->Unmake();
        return false;
    }
    return true;
}

bool MateProver::HasLegalTurn(int ply) {
    MoveList& list = lists_[ply];
    board_->GenerateMoves(list);
    OrderForDefence(list);
    for (int i = 0; i < list.size; ++i) {
        if (!MakeLegal(MoveOrdering::PickNext(list, i))) continue;
        board_->Unmake();
        return true;
    }
    return false;
}

void MateProver::OrderForAttack(MoveList& list, int ply) const {
    for (int i = 0; i < list.size; ++i) {
        const Move& m = list.moves[i];
        list.scores[i] = (m == killers_[ply] ? KILLER_SCORE : 0) +
                         (board_->MayGiveCheck(m) ? CHECK_SCORE : 0) + CaptureValue(m);
    }
}

void MateProver::OrderForDefence(MoveList& list) {
    // The replies most likely to escape first: taking a piece, then the king's own steps.
    for (int i = 0; i < list.size; ++i) {
        const Move& m = list.moves[i];
        list.scores[i] = CaptureValue(m) + (m.mover == KING ? KING_SCORE : 0);
    }
}

Proof MateProver::Attack(int turns, int ply) {
    // A node here uses the lists of this ply and the next. With 16 lists, attacks at plies 0 to 12
    // are searched and one at ply 14 answers UNKNOWN.
    if (ply + 2 >= MAX_PLY) return Proof::UNKNOWN;
    MoveList& list = lists_[ply];
    board_->GenerateMoves(list);
    OrderForAttack(list, ply);
    Proof answer = Proof::NO;
    for (int i = 0; i < list.size; ++i) {
        const Move m = MoveOrdering::PickNext(list, i);
        if (!MakeLegal(m)) continue;
        const Proof p = AfterAttack(turns, ply + 1);
        board_->Unmake();
        if (exhausted_) return Proof::UNKNOWN;
        if (p == Proof::YES) {
            killers_[ply] = m;
            return Proof::YES;
        }
        // An open turn rules out NO, but a later one may still prove the mate, so the loop goes
        // on.
        if (p == Proof::UNKNOWN) answer = Proof::UNKNOWN;
    }
    return answer;
}

Proof MateProver::AfterAttack(int turns, int ply) {
    if (board_->IsDraw()) return Proof::NO;
    const bool check = board_->InCheck(board_->Side());
    // On the last turn only an immediate mate counts, and a turn without check is refuted without
    // generating replies.
    if (turns == 1) return check && !HasLegalTurn(ply) ? Proof::YES : Proof::NO;
    // A mate earlier than allowed counts as well. HasLegalTurn is done with this ply's list before
    // Defend fills it again.
    if (check && !HasLegalTurn(ply)) return Proof::YES;
    return Defend(turns - 1, ply);
}

Proof MateProver::Defend(int turns, int ply) {
    MoveList& list = lists_[ply];
    board_->GenerateMoves(list);
    OrderForDefence(list);
    Proof answer = Proof::YES;
    bool any = false;
    for (int i = 0; i < list.size; ++i) {
        const Move m = MoveOrdering::PickNext(list, i);
        if (!MakeLegal(m)) continue;
        any = true;
        const Proof p = board_->IsDraw() ? Proof::NO : Attack(turns, ply + 1);
        board_->Unmake();
        if (exhausted_) return Proof::UNKNOWN;
        // One reply that escapes settles the question, whereas an UNKNOWN reply leaves the search
        // looking for such an escape.
        if (p == Proof::NO) return Proof::NO;
        if (p == Proof::UNKNOWN) answer = Proof::UNKNOWN;
    }
    // Without a turn and outside check the game is drawn (a side in check without a turn was
    // found mated before the defence was asked).
    return any ? answer : Proof::NO;
}

}  // namespace stackmate::master
