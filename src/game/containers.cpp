/*
 * Moves pieces between the reserve, the board and the containers for captured and promoted pieces,
 * and keeps the counts and king pointers in step. A piece taken from its reserve queue for
 * placement stays in the UNPLACED container until it lands, so container and queue together tell a
 * waiting piece from a held one. CancelSpawn and ReservePiece both rest on that difference.
 */
#include <algorithm>

#include "game/game_manager.h"
#include "platform/log.h"

namespace stackmate {

void GameManager::AssignUnplacedPieces() {
    // Walked from the end, so pieces of one type enter their queue in the reverse of the
    // container's order.
    for (auto it = state_.unplacedPieces.rbegin(); it != state_.unplacedPieces.rend(); ++it) {
        Piece* piece = *it;
        if (piece->type == PROMOTED_PAWN) continue;
        state_.unassignedPieces[piece->owner].Add(piece);
        if (piece->type == KING) state_.live.kings[piece->owner] = piece;
    }
    // Promoted pawns leave the unplaced container for the pool.
    std::vector<Piece*> promoted;
    // Collected first and moved afterwards, because moving a piece takes it out of the very
    // container this loop walks.
    for (Piece* piece : state_.unplacedPieces)
        if (piece->type == PROMOTED_PAWN) promoted.push_back(piece);
    for (Piece* piece : promoted)
        MoveToContainer(piece, PieceContainer::PROMOTED);
}

void GameManager::AssignPiecesMatrix() {
    // The board container's pieces were put in their cells as they were placed; count them.
    state_.live.table.piecesCount = {0, 0};
    for (Piece* piece : state_.pieces) {
        // A piece in the board container without a cell is not counted and does not become its
        // side's king.
        if (!state_.live.Find(piece)) continue;
        if (piece->type == KING) state_.live.kings[piece->owner] = piece;
        state_.live.table.piecesCount[piece->owner] += 1;
    }
    if (State() == PLACE_KINGS) state_.live.game_state = FREE_MOVES;
}

// Clear() empties the cells with the rest of the live state, so each piece's square is noted
// before it and filled again after it. The pieces stay in the board container throughout.
void GameManager::KeepBoardPiecesThroughClear() {
    std::vector<std::pair<Piece*, Vec3i>> placed;
    for (Piece* piece : state_.pieces)
        if (const std::optional<Vec3i> at = state_.live.Find(piece))
            placed.emplace_back(piece, *at);
    state_.live.Clear();
    for (const auto& [piece, at] : placed)
        state_.live.SetCell(at, piece);
}

Piece* GameManager::SelectPiece(int currentPlayer, int element) {
    // In PRACTICE, a negative x means the king of the side to move is not on the board. Until it
    // is, the requested element is ignored and the lowest type with pieces left is given: with
    // types 0 and 3 in reserve, type 0 comes out.
    if (Mode() == PRACTICE && state_.live.KingSquare(Player()).x < 0) {
        for (int type = 0; type < RESERVE_KINDS; ++type)
            if (state_.unassignedPieces[currentPlayer].PiecesLeft(type) > 0)
                return state_.unassignedPieces[currentPlayer].GetByType(type);
        return nullptr;
    }
    // BUILDMODE may take from either reserve; otherwise only the side to move may, and in ONLINE
    // only when that side is also the local player's.
    if (Mode() == BUILDMODE ||
        (currentPlayer == Player() && (Mode() != ONLINE || currentPlayer == MULTIPLAYER_id)))
        return state_.unassignedPieces[currentPlayer].GetByElement(element);
    return nullptr;
}

void GameManager::CancelSpawn(Piece* piece) {
    // Only a piece taken out of its reserve goes back: a board piece that left the board (a
    // promoted pawn still selected) or a piece that is already back stays where it is.
    if (piece == nullptr || ContainerOf(piece) != PieceContainer::UNPLACED) return;
    const auto& queue = state_.unassignedPieces[piece->owner].unassigned[piece->type];
    if (std::find(queue.begin(), queue.end(), piece) != queue.end()) return;
    state_.unassignedPieces[piece->owner].Add(piece);
    Notify(&GameObserver::OnReserveUnmarked, piece->owner);
}

void GameManager::HideSpawnablePieces() {
    // Starts at 1, so pieces of type 0 stay in the reserve. Each type is drained until GetByType
    // returns null.
    for (int type = 1; type <= 12; ++type)
        for (int side = 0; side < 2; ++side)
            while (Piece* piece = state_.unassignedPieces[side].GetByType(type))
                MoveToContainer(piece, PieceContainer::CAPTURED);
}

std::vector<Piece*> GameManager::GetSpawnablePieces(int currentPlayer) const {
    return state_.unassignedPieces[currentPlayer].GetTypesList();
}

Piece* GameManager::GetSpawnablePieceByType(int currentPlayer, int type) {
    return state_.unassignedPieces[currentPlayer].GetByType(type);
}

// Without the check for a held piece, the reserve would give a second one of that type, or null
// when the held piece was the last. The container test keeps a selected board piece from being
// taken for a reserve piece.
Piece* GameManager::ReservePiece(int side, int type) {
    // The piece the board holds selected for placement has left the reserve already.
    if (Piece* held = scene_ ? scene_->HeldReservePiece() : nullptr;
        held != nullptr && held->owner == side && held->type == type &&
        ContainerOf(held) == PieceContainer::UNPLACED)
        return held;
    return GetSpawnablePieceByType(side, type);
}

int GameManager::GetPlayerPieces(int currentPlayer) const {
    return PiecesCount()[currentPlayer] + state_.unassignedPieces[currentPlayer].PiecesLeft();
}

void GameManager::UpdateSpawnMenu(int side) {
    const auto counts = state_.unassignedPieces[side].GetElementsCount();
    Notify(&GameObserver::OnReserveCounts, side, std::vector<int>(counts.begin(), counts.end()));
}

}  // namespace stackmate
