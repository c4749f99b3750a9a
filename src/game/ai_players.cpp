/*
 * Answers the computer players' questions about a game and passes their moves on by forwarding to
 * the GameManager. Questions about the squares and towers go to the live table, fetched anew on
 * each call, so an answer holds only until the next move. The reserve, the past turns, hints and
 * moves go through the manager itself.
 */
#include "game/ai_players.h"

#include "game/game_manager.h"

namespace stackmate {

Vec3i GameManagerAIHost::PositionOf(const Piece* piece) const {
    return game_.Live().PositionOf(piece);
}

Piece* GameManagerAIHost::GetPiece(Vec2i pos) const {
    return game_.Live().GetPiece(pos);
}
Piece* GameManagerAIHost::GetSubpiece(const Piece* piece) const {
    return game_.Live().GetSubpiece(piece);
}
std::vector<Piece*> GameManagerAIHost::GetStack(Vec2i pos) const {
    return game_.Live().GetStack(pos);
}
bool GameManagerAIHost::ValidatePiece(Vec2i pos) const {
    return game_.Live().ValidatePiece(pos);
}
std::vector<Vec2i> GameManagerAIHost::GetPieceAttacks(const Piece* piece, Vec3i pos) const {
    return game_.Live().GetPieceAttacks(piece, pos);
}
std::vector<Vec2i> GameManagerAIHost::GetAttackDirections(int currentPlayer, Vec2i pos) const {
    return game_.Live().GetAttackDirections(currentPlayer, pos);
}
int GameManagerAIHost::GetPositionAttacks(int currentPlayer, Vec2i pos) const {
    return game_.Live().GetPositionAttacks(currentPlayer, pos);
}
bool GameManagerAIHost::IsPieceAttacked(int currentPlayer, Vec2i pos) const {
    return game_.Live().IsPieceAttacked(currentPlayer, pos);
}
std::vector<Vec2i> GameManagerAIHost::CalculateMoves(const Piece* piece) const {
    return game_.Live().CalculateMoves(piece);
}
bool GameManagerAIHost::CanSpawn(int currentPlayer) const {
    return game_.CanSpawn(currentPlayer);
}
std::vector<Piece*> GameManagerAIHost::GetSpawnablePieces(int currentPlayer) const {
    return game_.GetSpawnablePieces(currentPlayer);
}
std::vector<Vec2i> GameManagerAIHost::CalculateSpawnPositions(const Piece* piece) const {
    return game_.Live().CalculateSpawnPositions(piece);
}
Piece* GameManagerAIHost::GetSpawnablePieceByType(int currentPlayer, int type) {
    return game_.GetSpawnablePieceByType(currentPlayer, type);
}
void GameManagerAIHost::CancelSpawn(Piece* piece) {
    game_.CancelSpawn(piece);
}
// Ends in GameManager::ApplyMove, which checks the move again and returns false if it is refused
// or another is still being animated. True means the turn is recorded; with an animation the piece
// has yet to land.
bool GameManagerAIHost::MovePiece(Piece* piece, Vec2i pos, bool skipAnim) {
    return game_.MovePiece(piece, pos, skipAnim);
}
const BoardView& GameManagerAIHost::GetBoard() const {
    // The manager may have no view, yet a reference must be returned, so one empty view serves
    // instead. It is static because a reference to an ordinary local would dangle.
    static const BoardView EMPTY;
    const BoardView* view = game_.GetBoardView();
    return view != nullptr ? *view : EMPTY;
}
std::vector<PlayerTurns> GameManagerAIHost::GetLastMoves() const {
    return game_.GetLastMoves();
}
void GameManagerAIHost::ShowHint(const Hint& hint) {
    game_.ShowHint(hint);
}

}  // namespace stackmate
