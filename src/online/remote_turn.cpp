#include "online/remote_turn.h"

#include "game/game_manager.h"

namespace stackmate {

namespace {

// The piece the turn names: the top of its square for a move, the first reserve piece of its
// kind for a drop (not taken out); null when there is none.
Piece* NamedPiece(GameManager& game, const TurnPayload& turn) {
    if (!turn.drop) return game.GetPiece(turn.from);
    if (turn.type < 0 || turn.type >= RESERVE_KINDS) return nullptr;
    const auto& queue = game.Reserve(game.Player()).unassigned[turn.type];
    return queue.empty() ? nullptr : queue.front();
}

}  // namespace

bool PlayLegalTurn(GameManager& game, const TurnPayload& turn) {
    if (game.State() == ENDED) return false;
    Piece* piece = NamedPiece(game, turn);
    if (!game.IsLegalNow(piece, turn.to)) return false;
    if (turn.drop) game.GetSpawnablePieceByType(game.Player(), turn.type);  // out of the reserve
    if (game.MovePiece(piece, turn.to, true)) return true;
    if (turn.drop) game.CancelSpawn(piece);
    return false;
}

}  // namespace stackmate
