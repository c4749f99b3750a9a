// The first generation's move choice: every legal move of every movable piece is judged on a
// copy of the trade grid adjusted for what the move changes, then the reserve drops; a fixed
// order of acceptance rules keeps the best candidate.
#include "ai/ai.h"
#include "platform/random.h"
#include "rules/live/live_position.h"
#include "rules/square_list.h"

namespace stackmate {
namespace {
bool IsCapture(const PlannedMove& m) {
    return m.moveType == PlannedMove::CAPTURE;
}
}  // namespace

// Placement goes first: a successful PlacePiece ends the call, and a failed one falls through to
// the free move. A tutor call shows the chosen move as a hint and does not schedule it.
bool AI::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    (void)currentPlayer;
    if (placePieces) {
        if (tutor) return false;
        if (PlacePiece()) return true;
    }
    if (!ChooseFreeMove(level)) return false;
    if (tutor) {
        host_->ShowHint(TipFor(*plannedMove));
        return true;
    }
    return ScheduleMove(*plannedMove, player);
}

// Returns true only when the two passes left a record in plannedMove. Moves run before drops
// because the drop pass measures itself against the best move and stops at once when that move is
// more than plain.
bool AI::ChooseFreeMove(int level) {
    // With no movable piece, difficulty 3 and up still goes on, because a drop may be found; lower
    // levels give up here.
    if (movablePieces.empty() && difficulty < 3) return false;
    plannedMove.reset();
    ts = std::chrono::steady_clock::now();
    TS_moves = 0;
    ChooseAmongMoves();
    ChooseAmongDrops();
    LogTiming(level, TS_moves);
    return plannedMove.has_value();
}

// The grid is signed from this player's side: own attacks add 1 and opposing ones subtract 1, so a
// square at 0 or more counts as held. G is prepared once per piece, with that piece lifted off its
// origin, and each destination then works on its own copy G2.
void AI::ChooseAmongMoves() {
    const int opponent = (player + 1) % 2;

    for (Piece* P : movablePieces) {
        const Vec2i O = host_->SquareOf(P);
        const int z = host_->TierOf(P);
        TradeGrid G = attackTrades;
        UpdateTrades(G, host_->GetPieceAttacks(P, {O.x, O.y, z}), -1);
        // Lifting the top piece wakes what lay under it: an own piece adds its attacks, an
        // opposing one subtracts them. With nothing under it the square becomes empty, and ranged
        // attacks of both sides run on through it.
        if (const Piece* Q = host_->GetSubpiece(P)) {
            const Vec2i qs = host_->SquareOf(Q);
            UpdateTrades(G, host_->GetPieceAttacks(Q, {qs.x, qs.y, host_->TierOf(Q)}),
                         Q->owner == player ? 1 : -1);
        } else {
            UpdateRangeAttacks(G, O, host_->GetAttackDirections(opponent, O), -1, O);
            UpdateRangeAttacks(G, O, host_->GetAttackDirections(player, O), 1, O);
        }
        UpdateKingAttacks(player, G);
        const std::vector<Vec2i> K = UpdateKingAttacks(opponent, G);
        UpdateSubpiecesAttacks(G);

        for (const Vec2i T : host_->CalculateMoves(P)) {
            const Piece* R = host_->GetPiece(T);
            TradeGrid G2 = G;
            std::vector<Vec2i> A;
            PlannedMove C;
            if (R != nullptr && R->owner == player) {
                UpdateTrades(G2, host_->GetPieceAttacks(R, {T.x, T.y, host_->TierOf(R)}), -1);
                A = host_->GetPieceAttacks(P, {T.x, T.y, host_->TierOf(R) + 1});
                UpdateTrades(G2, A, 1);
                C = CalculateMoveScore(G2, P);
                C.moveType = PlannedMove::PLAIN;
                // attackedPieces is a cost, so lower is better: a piece scored 5 landing on an own
                // one scored 3 adds 2, and the reverse takes 2 off.
                if (difficulty <= 4) C.attackedPieces += pieceScore[P->type] - pieceScore[R->type];
            } else if (R != nullptr) {
                // Taking a piece removes its attacks, which on the signed grid means adding 1. The
                // mover then attacks from the tier of the piece taken, not from one above it.
                UpdateTrades(G2, host_->GetPieceAttacks(R, {T.x, T.y, host_->TierOf(R)}), 1);
                A = host_->GetPieceAttacks(P, {T.x, T.y, host_->TierOf(R)});
                UpdateTrades(G2, A, 1);
                std::vector<Vec2i> both;
                for (const Vec2i s : A)
                    if (Contains(K, s) && !Contains(both, s)) both.push_back(s);
                for (const Vec2i s : both)
                    At(G2, s) += 1;
                C = CalculateMoveScore(G2, P);
                C.moveType = PlannedMove::CAPTURE;
                // The attack count comes from the position before the move, so one opposing
                // attacker of T is enough to charge the mover's value, whatever covers T.
                if (host_->GetPositionAttacks(opponent, T) >= 1) C.attackedPieces += Value(P);
            } else {
                A = host_->GetPieceAttacks(P, {T.x, T.y, 0});
                UpdateTrades(G2, A, 1);
                UpdateRangeAttacks(G2, T, opponent, 1, O);
                UpdateRangeAttacks(G2, T, player, -1, O);
                C = CalculateMoveScore(G2, P);
                C.moveType = PlannedMove::PLAIN;
                if (host_->GetPositionAttacks(opponent, T) >= 1) C.attackedPieces += Value(P);
            }

            // The opponent king can take back what only it defends against.
            const Vec2i ek = kingsPos[opponent];
            if (const Piece* enemyKing = host_->GetPiece(ek)) {
                for (const Vec2i s : host_->GetPieceAttacks(enemyKing, {ek.x, ek.y, 0})) {
                    if (s == O) continue;
                    const Piece* S = host_->GetPiece(s);
                    if (!((S != nullptr && S->owner == player) || s == T)) continue;
                    if (!(Contains(A, s) || At(G2, s) >= 0)) continue;
                    // The king itself attacks s, so a count of exactly one leaves no other
                    // attacker, and a covered piece is out of the king's reach. Its value comes
                    // off the cost; at T this offsets the charge for landing on an attacked
                    // square.
                    if (host_->GetPositionAttacks(opponent, s) != 1) continue;
                    C.attackedPieces -= s == T ? Value(P) : Value(S);
                }
            }
            if (IsCapture(C)) {
                for (const Vec2i s : A) {
                    if (s == O || host_->GetPositionAttacks(opponent, s) != 1) continue;
                    const Piece* S = host_->GetPiece(s);
                    if (S != nullptr && S->owner == player) C.attackedPieces -= Value(S);
                }
            }

            C.piece = P;
            C.position = T;
            if (!plannedMove) {
                // The first record is the best at once; the rules run against it all the same
                // (they mark it safe, or a check).
                plannedMove = C;
                ApplyAcceptanceRules(*plannedMove, *plannedMove, P, O, T, G2, A, R);
                if (observer_ != nullptr)
                    observer_->OnCandidate(*plannedMove, O, {CandidateVerdict::FIRST, 0});
            } else {
                const CandidateDecision decision =
                    ApplyAcceptanceRules(*plannedMove, C, P, O, T, G2, A, R);
                if (observer_ != nullptr)
                    observer_->OnCandidate(
                        decision.verdict == CandidateVerdict::ACCEPT ? *plannedMove : C, O,
                        decision);
            }
        }
    }
}

void AI::ChooseAmongDrops() {
    // Drops compete only with a plain best move or with none; a capture, a check or a SAFE_RETRY
    // ends the pass before a drop is scored.
    if ((plannedMove && plannedMove->moveType != PlannedMove::PLAIN) || !host_->CanSpawn(player))
        return;
    for (Piece* N : host_->GetSpawnablePieces(player)) {
        for (const Vec2i S : host_->CalculateSpawnPositions(N)) {
            if (At(attackTrades, S) < 0) continue;
            TradeGrid G2 = attackTrades;
            if (const Piece* R = host_->GetPiece(S)) {
                UpdateTrades(G2, host_->GetPieceAttacks(R, {S.x, S.y, host_->TierOf(R)}),
                             R->owner == player ? -1 : 1);
                UpdateTrades(G2, host_->GetPieceAttacks(N, {S.x, S.y, host_->TierOf(R) + 1}), 1);
            } else {
                UpdateTrades(G2, host_->GetPieceAttacks(N, {S.x, S.y, 0}), 1);
            }
            PlannedMove C = CalculateMoveScore(G2, N);
            C.moveType = PlannedMove::RESERVE;
            C.piece = N;
            C.position = S;
            // Lower cost wins, then more protected pieces, then more attacked enemy pieces, and a
            // full tie keeps the earlier record. Against a best of 2, 3 and 1, a drop with 2, 3
            // and 2 is accepted and one with 2, 2 and 9 is not.
            const PlannedMove* best = plannedMove ? &*plannedMove : nullptr;
            CandidateVerdict verdict = CandidateVerdict::REJECT;
            if (best == nullptr) {
                verdict = CandidateVerdict::FIRST;
            } else if (C.attackedPieces < best->attackedPieces ||
                       (C.attackedPieces == best->attackedPieces &&
                        (best->protectedPieces < C.protectedPieces ||
                         (best->protectedPieces == C.protectedPieces &&
                          best->attackedEnemyPieces < C.attackedEnemyPieces)))) {
                verdict = CandidateVerdict::ACCEPT;
            }
            if (verdict != CandidateVerdict::REJECT) plannedMove = C;
            if (observer_ != nullptr) observer_->OnCandidate(C, host_->SquareOf(N), {verdict, 0});
        }
    }
}

// Decides whether candidate C (piece P from O to T, grid G, covering A, taking `captured`)
// replaces the best so far, and which rule decided. `best` and `candidate` are the same record
// for the first candidate.
CandidateDecision AI::ApplyAcceptanceRules(PlannedMove& best, PlannedMove& candidate, Piece* P,
                                           Vec2i O, Vec2i T, const TradeGrid& G,
                                           const std::vector<Vec2i>& A, const Piece* captured) {
    PlannedMove& B = best;
    PlannedMove& C = candidate;
    const bool same = &B == &C;
    // Both callers pass the record inside plannedMove as `best`, so accepting overwrites B as
    // well, and B and C must not be compared afterwards. For the first candidate they are one
    // object and no copy is made.
    auto accept = [&](int rule) {
        if (!same) plannedMove = C;
        return CandidateDecision{CandidateVerdict::ACCEPT, rule};
    };
    auto reject = [](int rule) { return CandidateDecision{CandidateVerdict::REJECT, rule}; };
    auto worth = [&](const Piece* p) { return p != nullptr ? pieceScore[p->type] : 0; };
    const int d = difficulty;

    // 1 and 2: whether the destination is held after the move.
    if (At(G, T) >= 0) {
        C.safeMove = true;
    } else if (IsCapture(C) && d >= 2 && At(G, O) < 0) {
        // The destination is below 0, but so is the origin on the same grid, so the capture is
        // marked unsafe and still goes on to the later rules.
        C.safeMove = false;
    } else {
        if (d >= 3 && IsCapture(C) && worth(P) <= 3 && worth(captured) >= 4) {
            if (IsCapture(B) && B.attackedPieces < C.attackedPieces) return reject(2);
            return accept(2);
        }
        if (d >= 3 && IsCapture(C) && C.attackedPieces < B.attackedPieces) {
            if (B.position == T && worth(B.piece) < worth(P)) return reject(2);
            return accept(2);
        }
        return reject(2);
    }

    // 3: a move that attacks the opponent's king is a check.
    const int opponent = (player + 1) % 2;
    const Vec2i enemyKing = kingsPos[opponent];
    // The rise against the unadjusted grid also finds checks by a piece other than the mover, for
    // example from -1 to 0. A capture that gives check becomes CHECK here, so IsCapture(C) is
    // false for it in the rules below.
    if (Contains(A, enemyKing) || At(G, enemyKing) - At(attackTrades, enemyKing) >= 1)
        C.moveType = PlannedMove::CHECK;

    if (B.piece == P && !B.safeMove && C.safeMove && d >= 2) {
        // Difficulty 2 takes the same piece's safe square at any cost; higher levels take it only
        // when it costs no more than the unsafe one.
        if (d == 2 || B.attackedPieces >= C.attackedPieces) {
            const CandidateDecision decision = accept(4);
            // SAFE_RETRY makes the record hard to replace: rules 9 and 10 turn candidates away
            // from it, and the drop pass does not run.
            if (plannedMove->moveType == PlannedMove::PLAIN)
                plannedMove->moveType = PlannedMove::SAFE_RETRY;
            return decision;
        }
        return reject(4);
    }
    if (B.position == T && d >= 2 && IsCapture(C)) {
        // The less valuable piece takes over the capture on T, while B keeps the cost and counts
        // worked out for the first piece.
        if (worth(P) < worth(B.piece)) {
            B.piece = P;
            return {CandidateVerdict::PIECE, 5};
        }
        return reject(5);
    }
    // The order of rules 6 to 8 matters. A safe capture of a more valuable piece wins first, then
    // a best capture still held on the candidate's grid stays, and only after that can a held
    // candidate replace it. Two held captures of equal prey therefore leave the earlier one.
    if (IsCapture(B) && IsCapture(C) && d >= 3 && C.safeMove) {
        if (worth(host_->GetPiece(B.position)) < worth(host_->GetPiece(T))) return accept(6);
    }
    if (IsCapture(B) && d >= 3) {
        if (At(G, B.position) >= 1) return reject(7);
    }
    if (IsCapture(C) && d >= 3) {
        if (At(G, T) >= 1) return accept(8);
    }
    if (C.attackedPieces < B.attackedPieces) {
        if (B.moveType == PlannedMove::PLAIN || (IsCapture(B) && IsCapture(C))) return accept(9);
        return reject(9);
    }
    if (B.moveType == PlannedMove::SAFE_RETRY) return reject(10);
    if (C.attackedPieces > B.attackedPieces) {
        if (!IsCapture(B) && IsCapture(C)) return accept(11);
        return reject(11);
    }
    // Costs are equal from here on. A capture stays, a check gives way only to a capture, and a
    // best that gets past both lines is neither.
    if (IsCapture(B)) return reject(12);
    if (B.moveType == PlannedMove::CHECK) return IsCapture(C) ? accept(12) : reject(12);
    // Both pieces stand on squares that were below 0 before any move, so the more valuable one is
    // moved away first.
    if (d >= 3 && At(attackTrades, O) < 0 && At(attackTrades, host_->SquareOf(B.piece)) < 0 &&
        worth(B.piece) < worth(P))
        return accept(13);
    if (C.moveType == PlannedMove::CHECK) {
        // These are the best's own numbers: 3 attacked and 3 protected give 0 and the check wins,
        // while 4 and 3 give 1 and the later rules decide.
        if (B.attackedPieces - B.protectedPieces < 1) return accept(14);
    }
    if (IsCapture(C)) return accept(15);
    if (B.protectedPieces < C.protectedPieces && d >= 3) return accept(16);
    if (B.protectedPieces == C.protectedPieces) {
        if (d >= 3) {
            if (B.attackedEnemyPieces < C.attackedEnemyPieces) return accept(17);
            if (B.attackedEnemyPieces > C.attackedEnemyPieces) return reject(17);
        }
    } else if (d >= 3) {
        return reject(17);
    }
    const int nB = B.safeZones - B.dangerZones;
    const int nC = C.safeZones - C.dangerZones;
    if (nB < nC) return accept(18);
    if (nB > nC) return reject(18);
    // An equal balance is settled by a random draw, so the same position can give different moves.
    // The first candidate, being compared with itself, can reach this draw and use up a number
    // too.
    if (platform::Random::Shared().Value() > 0.6f) return accept(18);
    return reject(18);
}

}  // namespace stackmate
