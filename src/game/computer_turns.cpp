#include "game/game_manager.h"
#include "game/puzzle.h"

namespace stackmate {

void GameManager::CPU_OnRoundEnded(ComputerPlayer* cpu) {
    const int other = OtherPlayer(player);
    std::vector<Piece*> attacked = GetAttackedPieces(player);
    if (cpu == nullptr) {
        if (showAttacked) Notify(&GameObserver::OnAttackedPieces, attacked);
        return;
    }
    GivePosition(*cpu, std::move(attacked));
    if (useTimers) {
        timers[player] -= 1;
        ShowClock(player);
        if (!playerTurns.empty()) playerTurns.back().SetTimer(timers[other]);
    }
    const bool placing = game_state == PLACE_KINGS || game_state == PLACE_PIECES;
    if (cpu->MakeMove(player, placing, false, CPU_difficulty[player] + 1)) {
        if (CheckStallmate()) OnGameEnded(REPETITION, DrawCause::BareMaterial);
    } else {
        EndWithoutMoves();
    }
}

void GameManager::GivePosition(ComputerPlayer& cpu, std::vector<Piece*> attacked) {
    const int other = OtherPlayer(player);
    cpu.SetAttackedPieces(std::move(attacked));
    cpu.SetPlayer(player);
    cpu.SetMovablePieces(movablePieces);
    cpu.SetMovableEnemyPieces(GetMovablePieces(other));
    cpu.SetAttackedEnemyPieces(GetAttackedPieces(other));
    cpu.SetTrades(GetAttackTrades(player));
    cpu.SetKingsPosition(live.KingSquare(0), live.KingSquare(1));
}

void GameManager::TutorTips() {
    if (game_type == TUTORIAL) {
        if (Puzzle* script = Script()) script->ShowTip();
        return;
    }
    if (game_type == PUZZLE && puzzle != nullptr && !puzzle->HasFreeMoves()) {
        // The hint of a scripted puzzle plays the person's next entry of the script.
        Puzzle* script = Script();
        if (script != nullptr && !script->IsCpuTurn() && game_state != ENDED &&
            !script->IsBadMove())
            script->MakeMove(player);
        return;
    }
    if (IsAutoPlay() || tutor == nullptr || HasComputer(player) || game_type == PRACTICE ||
        game_type == BUILDMODE || game_state != FREE_MOVES)
        return;
    if (!tutorReady) {
        GivePosition(*tutor, GetAttackedPieces(player));
        tutorReady = true;
    }
    tutor->MakeMove(player, false, true, 999);
}

void GameManager::AIBATTLE_MakeMove() {
    if (isPieceMoving || game_state == ENDED) return;
    isPieceMoving = true;
    CPU_OnRoundEnded(CPU[player]);
}

}  // namespace stackmate
