#include "game/computer_players_setup.h"

#include "game/game_manager.h"
#include "game/mode_hooks.h"

namespace stackmate {

ComputerPlayers& InstallComputerPlayers(GameManager& game, platform::Node& parent) {
    ComputerPlayers& players = parent.AddChild("CPU")->Attach<ComputerPlayers>(game);
    game.sceneComputerPlayer = &players.ai;
    return players;
}

void TutorTips(GameManager& game) {
    const GAME_TYPE mode = game.game_type;
    if (mode == TUTORIAL) return;
    if (mode == PUZZLE && game.puzzle != nullptr && !game.puzzle->HasFreeMoves()) return;
    ComputerPlayer* tutor = game.tutor;
    const int side = game.player;
    if (game.IsAutoPlay() || tutor == nullptr || game.CPU[side] != nullptr || mode == PRACTICE ||
        mode == BUILDMODE || game.game_state == PLACE_PIECES || game.game_state == ENDED)
        return;
    if (!game.tutorReady) {
        // The position as a computer player is given it before its move.
        const int other = (side + 1) % 2;
        tutor->SetAttackedPieces(game.GetAttackedPieces(side));
        tutor->SetPlayer(side);
        tutor->SetMovablePieces(game.movablePieces);
        tutor->SetMovableEnemyPieces(game.GetMovablePieces(other));
        tutor->SetAttackedEnemyPieces(game.GetAttackedPieces(other));
        tutor->SetTrades(game.GetAttackTrades(side));
        tutor->SetKingsPosition(game.live.KingSquare(0), game.live.KingSquare(1));
        game.tutorReady = true;
    }
    const bool placing = game.game_state == PLACE_KINGS || game.game_state == PLACE_PIECES;
    tutor->MakeMove(side, placing, true, 999);
}

}  // namespace stackmate
