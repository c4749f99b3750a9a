#include "online/remote_turn.h"

#include <algorithm>
#include <vector>

#include "game/game_manager.h"

namespace stackmate {

namespace {

bool Contains(const std::vector<Vec2i>& squares, Vec2i square) {
    return std::find(squares.begin(), squares.end(), square) != squares.end();
}

// The reserve piece the drop would bring in (not taken out), when it may be dropped there.
Piece* LegalDrop(GameManager& game, const TurnPayload& turn) {
    const int side = game.Player();
    if (turn.type < 0 || turn.type >= RESERVE_KINDS) return nullptr;
    // The placement opens with the king; afterwards the king is never in a reserve.
    if ((game.State() == PLACE_KINGS) != (turn.type == KING)) return nullptr;
    if (!game.CanSpawn(side)) return nullptr;
    const auto& queue = game.Reserve(side).unassigned[turn.type];
    if (queue.empty()) return nullptr;
    Piece* piece = queue.front();
    return Contains(game.Live().CalculateSpawnPositions(piece), turn.to) ? piece : nullptr;
}

Piece* LegalMove(GameManager& game, const TurnPayload& turn) {
    if (game.State() != FREE_MOVES) return nullptr;
    Piece* piece = game.GetPiece(turn.from);
    if (piece == nullptr || piece->owner != game.Player()) return nullptr;
    const std::vector<Piece*>& movable = game.MovablePieces();
    if (std::find(movable.begin(), movable.end(), piece) == movable.end()) return nullptr;
    return Contains(game.Live().CalculateMoves(piece), turn.to) ? piece : nullptr;
}

}  // namespace

bool PlayLegalTurn(GameManager& game, const TurnPayload& turn) {
    if (game.State() == ENDED) return false;
    Piece* piece = turn.drop ? LegalDrop(game, turn) : LegalMove(game, turn);
    if (piece == nullptr) return false;
    if (turn.drop) game.GetSpawnablePieceByType(game.Player(), turn.type);  // out of the reserve
    if (game.MovePiece(piece, turn.to, true)) return true;
    if (turn.drop) game.CancelSpawn(piece);
    return false;
}

}  // namespace stackmate
