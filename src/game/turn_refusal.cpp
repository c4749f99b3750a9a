// Why the live rules refuse a turn entered now.
#include "game/game_manager.h"
#include "game/puzzle.h"

namespace stackmate {

Refusal GameManager::ExplainTurn(const TurnQuery& turn, int inReserve) const {
    RefusalContext context;
    context.side = Player();
    context.phase = State();
    context.mode = Mode();
    context.inReserve = inReserve;
    // A move being animated, or the tutorial's script showing a tip, holds every turn back.
    const bool held =
        ANIM_movePiece != 0 || (Mode() == TUTORIAL && puzzle != nullptr && !puzzle->AllowsMove());
    if (held && context.phase != ENDED) return Refusal(RefusalReason::NOT_YOUR_TURN);
    if (turn.to == Vec2i{-1, -1}) return ExplainNoTurn(state_.live, context, turn);
    return ExplainRefusal(state_.live, context, turn);
}

Refusal GameManager::WhyRefused(const TurnQuery& turn) const {
    const bool reserveKind = turn.drop && turn.owner >= 0 && turn.owner < 2 && turn.kind >= 0 &&
                             turn.kind < RESERVE_KINDS;
    return ExplainTurn(turn,
                       reserveKind ? state_.unassignedPieces[turn.owner].PiecesLeft(turn.kind) : 0);
}

Refusal GameManager::WhyRefused(const Piece* piece, Vec2i target) const {
    if (piece == nullptr) return Refusal(RefusalReason::NO_PIECE);
    if (ContainerOf(piece) == PieceContainer::BOARD) {
        const Vec2i from = state_.live.SquareOf(piece);
        // A piece under another one has no move of its own.
        if (state_.live.GetPiece(from) != piece) return Refusal(RefusalReason::NO_PIECE);
        return ExplainTurn(TurnQuery::Move(from, target), 0);
    }
    // A piece taken (or otherwise off the board and out of the reserves) has no turn.
    if (ContainerOf(piece) != PieceContainer::UNPLACED) return Refusal(RefusalReason::NO_PIECE);
    if (piece->type >= RESERVE_KINDS) return Refusal(RefusalReason::RESERVE_EMPTY);
    // The piece the board holds for placing is out of its queue; it is still the reserve's.
    const int left = state_.unassignedPieces[piece->owner].PiecesLeft(piece->type);
    return ExplainTurn(TurnQuery::Drop(piece->type, piece->owner, target),
                       left + (CanEnterMoveFor(piece) ? 0 : 1));
}

}  // namespace stackmate
