/*
 * Lists the turns the host allows as PlannedMove records, moves first and then drops, picks one at
 * random and hands it to ScheduleMove. During placement, a king still in reserve limits the drops
 * to its own.
 */
#include "ai/random_player.h"

#include "platform/random.h"
#include "rules/live/live_position.h"

namespace stackmate {

bool RandomPlayer::MakeMove(int currentPlayer, bool placePieces, bool tutor, int /*level*/) {
    if (tutor || host_ == nullptr) return false;
    player = currentPlayer;

    std::vector<PlannedMove> turns;
    for (Piece* piece : movablePieces)
        for (Vec2i to : host_->CalculateMoves(piece)) {
            PlannedMove move(piece, host_->SquareOf(piece), to, 0);
            move.moveType = PlannedMove::PLAIN;
            turns.push_back(move);
        }
    // A drop has no starting square, so its destination serves as the origin too.
    auto addDrops = [&](Piece* piece) {
        for (Vec2i to : host_->CalculateSpawnPositions(piece)) {
            PlannedMove move(piece, to, to, 0);
            move.moveType = PlannedMove::RESERVE;
            turns.push_back(move);
        }
    };
    // The king is placed before anything else; it is only looked at here, the chosen turn takes
    // it out of the reserve again.
    Piece* king = placePieces ? host_->GetSpawnablePieceByType(player, KING) : nullptr;
    if (king != nullptr) {
        addDrops(king);
        host_->CancelSpawn(king);
    } else if (host_->CanSpawn(player)) {
        for (Piece* piece : host_->GetSpawnablePieces(player))
            addDrops(piece);
    }
    // An empty list has no index to draw, so this must come before the pick.
    if (turns.empty()) return false;
    // The draw is over turns, not pieces: a piece with ten destinations is ten times as likely to
    // be chosen as one with a single destination.
    const int pick = platform::Random::Shared().Range(0, static_cast<int>(turns.size()));
    return ScheduleMove(turns[pick], player);
}

}  // namespace stackmate
