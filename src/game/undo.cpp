#include "game/game_manager.h"
#include "game/user_interface.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"

namespace stackmate {

void GameManager::UndoButton() {
    if (game_type == TUTORIAL || game_type == AI_BATTLE) return;
    Undo();
}

void GameManager::Undo() {
    if (!canUndo || game_type == AI_BATTLE) return;
    if (playerTurns.empty()) {
        HandOverWithoutTurns();
        return;
    }
    if (!PrepareUndo()) return;
    const PlayerTurns turn = TakeBackNewestTurn();
    const int side = turn.piece->owner;
    if ((game_type == VERSUS_AI || IsScriptedMode(game_type)) && HasComputer(side)) {
        TakeBackComputerTurn();
        return;
    }
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySFX(UNDO);
    if (game_type == PRACTICE) {
        Notify(&GameObserver::OnPieceCount, 0, piecesCount[0]);
        PRACTICE_OnRoundEnded();
        return;
    }
    player = OtherPlayer(side);
    ReopenPhase(side);
    RestoreClocksAndMarkers();
    OnRoundEnded(true);
    if (game_state == FREE_MOVES && startingFormation[0].empty() && playerTurns.size() == 52)
        stateTransition = true;
}

void GameManager::HandOverWithoutTurns() {
    if (game_type == PRACTICE || (game_type == VERSUS_AI && HasComputer(0))) return;
    if (game_state == PLACE_KINGS) {
        OnRoundEnded(false);
    } else if (game_state == FREE_MOVES) {
        player = 1;
        OnRoundEnded(false);
    }
}

bool GameManager::IsScriptOnlyUndo() const {
    return game_type == TUTORIAL ||
           (game_type == PUZZLE && puzzle != nullptr && !puzzle->HasFreeMoves());
}

bool GameManager::PrepareUndo() {
    if (game_type == ONLINE) {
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
    return !IsScriptOnlyUndo() ||
           (game_state != ENDED && puzzle != nullptr && puzzle->HasBadMove());
}

PlayerTurns GameManager::TakeBackNewestTurn() {
    const PlayerTurns turn = playerTurns.back();
    playerTurns.pop_back();
    if (IsScriptOnlyUndo() && !HasComputer(turn.piece->owner)) puzzle->ResetMove();
    if (ANIM_movePiece != 0) {
        StopAnimation();
        landing_ = {};
    } else if (HasComputer(player)) {
        CPU[player]->StopMove();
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
    if (!playerTurns.empty()) {
        Undo();
        return;
    }
    // The computer's turn was the first of the game: hand over as at the start, so that
    // it plays its turn again instead of leaving the turn unassigned.
    player = game_state == PLACE_KINGS ? 0 : 1;
    RestoreClocksAndMarkers();
    OnRoundEnded(false);
}

void GameManager::ReopenPhase(int side) {
    if (game_state == ENDED) {
        // The game goes on; a game that ended during the placement phase (on time, or with
        // no square left) goes back to it by the rules of an undo in the free moves.
        game_state = FREE_MOVES;
        gameEndedReason.reset();
        state_.drawCause.reset();
        Notify(&GameObserver::OnMenu, false);
    }
    if (game_state == FREE_MOVES) {
        // Reopen the placement phase only when the side placed its pieces by hand; a game
        // from formations with fewer pieces would otherwise end at the next hand-over.
        if (capturedPieces.empty() && piecesCount[side] <= MAX_PLACED_PIECES - 1 &&
            game_type != PUZZLE && startingFormation[side].empty())
            game_state = PLACE_PIECES;
    }
    if (game_state == PLACE_PIECES && live.KingSquare(side).x < 0) game_state = PLACE_KINGS;
}

void GameManager::RestoreClocksAndMarkers() {
    const GameSettings* settings = Settings();
    const float start = settings != nullptr ? static_cast<float>(settings->gameTimer) : 0.0f;
    if (playerTurns.empty()) {
        HideLastMoveMarkers();
        if (useTimers) {
            timers = {start, start};
            ShowClock(player);
        }
        return;
    }
    const PlayerTurns& newest = playerTurns.back();
    ShowLastMoveMarkers(newest);
    if (!useTimers) return;
    const int side = newest.piece->owner;
    timers[side] = newest.time;
    ShowClock(side);
    if (playerTurns.size() > 1) {
        const PlayerTurns& second = playerTurns[playerTurns.size() - 2];
        timers[second.piece->owner] = second.time;
        ShowClock(second.piece->owner);
    } else {
        timers[OtherPlayer(side)] = start;
        ShowClock(OtherPlayer(side));
    }
}

void GameManager::UndoMove(const PlayerTurns& turn) {
    live.UndoTurn(turn);
}

void GameManager::UndoCapture(const PlayerTurns& turn) {
    live.UndoTurn(turn);
    MoveToContainer(turn.otherPiece, PieceContainer::BOARD);
}

void GameManager::UndoSpawn(const PlayerTurns& turn) {
    const Vec3i at = turn.originalPos;
    Piece* piece = turn.piece;
    live.UndoTurn(turn);
    MoveToContainer(piece, PieceContainer::UNPLACED);
    unassignedPieces[piece->owner].Add(piece);
    DeselectTable();
    UpdateSpawnMenu(piece->owner);
    if (HasComputer(piece->owner) && piecesCount[piece->owner] <= 16)
        CPU[piece->owner]->OnUndo({at.x, at.y});
}

}  // namespace stackmate
