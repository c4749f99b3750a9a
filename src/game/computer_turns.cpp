/*
 * Runs the turns and hints of computer players for the controller. A turn collects the position
 * seen from the side to move, hands it over piece list by piece list, and only then asks for a
 * move; the answer decides whether the game goes on. Hints take the same path through the tutor,
 * except in tutorials and scripted puzzles, where the script supplies them.
 */
#include "game/game_manager.h"
#include "game/puzzle.h"

namespace stackmate {

void GameManager::CPU_OnRoundEnded(ComputerPlayer* cpu) {
    const int other = OtherPlayer(Player());
    std::vector<Piece*> attacked = GetAttackedPieces(Player());
    if (cpu == nullptr) {
        if (showAttacked) Notify(&GameObserver::OnAttackedPieces, attacked);
        return;
    }
    GivePosition(*cpu, std::move(attacked));
    if (useTimers) {
        state_.timers[Player()] -= 1;
        ShowClock(Player());
        // The last recorded turn is stamped with the other side's clock, not with the one just
        // lowered.
        if (!state_.playerTurns.empty()) state_.playerTurns.back().SetTimer(state_.timers[other]);
    }
    const bool placing = State() == PLACE_KINGS || State() == PLACE_PIECES;
    // True means a move was announced, and only then is the draw by bare material checked; false
    // means the side has no turn, which ends the game.
    if (cpu->MakeMove(Player(), placing, false, CPU_difficulty[Player()] + 1)) {
        if (CheckStallmate()) OnGameEnded(REPETITION, DrawCause::BareMaterial);
    } else {
        EndWithoutMoves();
    }
}

// The attacked pieces come in as an argument because CPU_OnRoundEnded has already worked them out
// for its observers.
void GameManager::GivePosition(ComputerPlayer& cpu, std::vector<Piece*> attacked) {
    const int other = OtherPlayer(Player());
    cpu.SetAttackedPieces(std::move(attacked));
    cpu.SetPlayer(Player());
    cpu.SetMovablePieces(state_.movablePieces);
    cpu.SetMovableEnemyPieces(GetMovablePieces(other));
    cpu.SetAttackedEnemyPieces(GetAttackedPieces(other));
    cpu.SetTrades(GetAttackTrades(Player()));
    cpu.SetKingsPosition(state_.live.KingSquare(0), state_.live.KingSquare(1));
}

void GameManager::TutorTips() {
    if (Mode() == TUTORIAL) {
        if (Puzzle* script = Script()) script->ShowTip();
        return;
    }
    if (Mode() == PUZZLE && puzzle != nullptr && !puzzle->HasFreeMoves()) {
        // The hint of a scripted puzzle plays the person's next entry of the script.
        Puzzle* script = Script();
        if (script != nullptr && !script->IsCpuTurn() && state_.live.game_state != ENDED &&
            !script->IsBadMove()) {
            if (IsTrainerPuzzle()) TRAINER_CountTry(false);  // a hint spends the try
            script->MakeMove(Player());
        }
        return;
    }
    if (IsAutoPlay() || tutor == nullptr || HasComputer(Player()) || Mode() == PRACTICE ||
        Mode() == BUILDMODE || State() != FREE_MOVES)
        return;
    // The position is collected for the first hint only; while tutorReady stays set, further
    // requests reuse what the tutor was given.
    if (!tutorReady) {
        GivePosition(*tutor, GetAttackedPieces(Player()));
        tutorReady = true;
    }
    tutor->MakeMove(Player(), false, true, 999);
}

void GameManager::AIBATTLE_MakeMove() {
    if (state_.isPieceMoving || State() == ENDED) return;
    // Set before the player is asked, so another call returns at once while this move is under
    // way.
    state_.isPieceMoving = true;
    CPU_OnRoundEnded(CPU[Player()]);
}

}  // namespace stackmate
