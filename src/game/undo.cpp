#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"

namespace stackmate {

void GameManager::UndoButton() {
    if (Mode() == TUTORIAL) return;
    // A running battle stops first: its next step would otherwise replay the turn at once.
    if (Mode() == AI_BATTLE && BattleAutoPlay()) aiBattle->SetAutoPlay();
    Undo();
}

void GameManager::Undo() {
    if (!canUndo) return;
    // A fallen flag is final: taking back a turn would give the flagged side its time again.
    if (State() == ENDED && state_.endReason == OUT_OF_TIME) return;
    if (state_.playerTurns.empty()) {
        HandOverWithoutTurns();
        return;
    }
    if (!PrepareUndo()) return;
    const PlayerTurns turn = TakeBackNewestTurn();
    const int side = turn.piece->owner;
    if ((Mode() == VERSUS_AI || IsScriptedMode(Mode())) && HasComputer(side)) {
        TakeBackComputerTurn();
        return;
    }
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySFX(UNDO);
    if (Mode() == PRACTICE) {
        Notify(&GameObserver::OnPieceCount, 0, PiecesCount()[0]);
        PRACTICE_OnRoundEnded();
        return;
    }
    state_.live.player = OtherPlayer(side);
    ReopenPhase(side);
    RestoreClocksAndMarkers();
    OnRoundEnded(true);
    if (State() == FREE_MOVES && state_.startingFormation[0].empty() &&
        state_.playerTurns.size() == 52)
        state_.stateTransition = true;
}

void GameManager::HandOverWithoutTurns() {
    if (Mode() == PRACTICE || (Mode() == VERSUS_AI && HasComputer(0))) return;
    if (State() == PLACE_KINGS) {
        OnRoundEnded(false);
    } else if (State() == FREE_MOVES) {
        state_.live.player = 1;
        OnRoundEnded(false);
    }
}

bool GameManager::IsScriptOnlyUndo() const {
    return Mode() == TUTORIAL || (Mode() == PUZZLE && puzzle != nullptr && !puzzle->HasFreeMoves());
}

bool GameManager::PrepareUndo() {
    if (Mode() == ONLINE) {
        if (platform::Engine::HasCurrent())
            platform::Engine::Get().timers.Cancel(this, ONLINE_SEND_TIMER);
        canUndo = false;
    }
    if (replay != nullptr) {
        if (replay->IsAutoPlay()) return false;
        replay->OnUndo();
    }
    DeselectTable();
    // A script's own entries are taken back only after a wrong entry of the person.
    return !IsScriptOnlyUndo() || (State() != ENDED && puzzle != nullptr && puzzle->HasBadMove());
}

PlayerTurns GameManager::TakeBackNewestTurn() {
    const PlayerTurns turn = state_.playerTurns.back();
    state_.playerTurns.pop_back();
    if (IsScriptOnlyUndo() && !HasComputer(turn.piece->owner)) puzzle->ResetMove();
    if (ANIM_movePiece != 0) {
        StopAnimation();
        landing_ = {};
    } else if (HasComputer(Player())) {
        CPU[Player()]->StopMove();
    }
    if (turn.promoted != nullptr) {
        MoveToContainer(turn.promoted, PieceContainer::PROMOTED);
        if (ContainerOf(turn.piece) != PieceContainer::BOARD)
            MoveToContainer(turn.piece, PieceContainer::BOARD);
    }
    switch (turn.type) {
        case MOVE:
            UndoMove(turn);
            break;
        case CAPTURE:
            UndoCapture(turn);
            break;
        case NEW_PIECE:
            UndoSpawn(turn);
            break;
    }
    return turn;
}

void GameManager::TakeBackComputerTurn() {
    if (!state_.playerTurns.empty()) {
        Undo();
        return;
    }
    // The computer's turn was the first of the game: hand over as at the start, so that
    // it plays its turn again instead of leaving the turn unassigned.
    state_.live.player = State() == PLACE_KINGS ? 0 : 1;
    RestoreClocksAndMarkers();
    OnRoundEnded(false);
}

void GameManager::ReopenPhase(int side) {
    if (State() == ENDED) {
        // The game goes on; a game that ended during the placement phase (on time, or with
        // no square left) goes back to it by the rules of an undo in the free moves.
        state_.live.game_state = FREE_MOVES;
        state_.endReason.reset();
        state_.drawCause.reset();
        Notify(&GameObserver::OnMenu, false);
    }
    if (State() == FREE_MOVES) {
        // Reopen the placement phase only when the side placed its pieces by hand; a game
        // from formations with fewer pieces would otherwise end at the next hand-over.
        if (state_.capturedPieces.empty() &&
            state_.live.table.piecesCount[side] <= MAX_PLACED_PIECES - 1 &&
            state_.live.game_type != PUZZLE && state_.startingFormation[side].empty())
            state_.live.game_state = PLACE_PIECES;
    }
    if (State() == PLACE_PIECES && state_.live.KingSquare(side).x < 0)
        state_.live.game_state = PLACE_KINGS;
}

void GameManager::RestoreClocksAndMarkers() {
    const GameChoices* settings = Settings();
    const float start = settings != nullptr ? static_cast<float>(settings->gameTimer) : 0.0f;
    if (state_.playerTurns.empty()) {
        HideLastMoveMarkers();
        if (useTimers) {
            state_.timers = {start, start};
            ShowClock(Player());
        }
        return;
    }
    const PlayerTurns& newest = state_.playerTurns.back();
    ShowLastMoveMarkers(newest);
    if (!useTimers) return;
    const int side = newest.piece->owner;
    state_.timers[side] = newest.time;
    ShowClock(side);
    if (state_.playerTurns.size() > 1) {
        const PlayerTurns& second = state_.playerTurns[state_.playerTurns.size() - 2];
        state_.timers[second.piece->owner] = second.time;
        ShowClock(second.piece->owner);
    } else {
        state_.timers[OtherPlayer(side)] = start;
        ShowClock(OtherPlayer(side));
    }
}

void GameManager::UndoMove(const PlayerTurns& turn) {
    state_.live.UndoTurn(turn);
}

void GameManager::UndoCapture(const PlayerTurns& turn) {
    state_.live.UndoTurn(turn);
    MoveToContainer(turn.otherPiece, PieceContainer::BOARD);
}

void GameManager::UndoSpawn(const PlayerTurns& turn) {
    const Vec3i at = turn.originalPos;
    Piece* piece = turn.piece;
    state_.live.UndoTurn(turn);
    MoveToContainer(piece, PieceContainer::UNPLACED);
    state_.unassignedPieces[piece->owner].Add(piece);
    DeselectTable();
    UpdateSpawnMenu(piece->owner);
    if (HasComputer(piece->owner) && state_.live.table.piecesCount[piece->owner] <= 16)
        CPU[piece->owner]->OnUndo({at.x, at.y});
}

}  // namespace stackmate
