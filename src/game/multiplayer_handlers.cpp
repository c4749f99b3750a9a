// The controller's side of the online match: starting the game with the client's seat and
// names, sending the newest turn, and the server's results. The opponent's turns arrive
// through the relay's codec (online/move_relay.cpp).
#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/rich_text.h"
#include "settings/language.h"

namespace stackmate {

void GameManager::MULTIPLAYER_StartGame(bool restart) {
    if (multiplayer == nullptr) return;
    // Still the id of the previous start: a player who sat on side 1 gets view 0 back before the
    // id is replaced, so this must stay ahead of the assignment.
    if (MULTIPLAYER_id == 1) ChangeView(0, SWITCH_CAMERA);
    MULTIPLAYER_id = multiplayer->PlayerId();
    if (MULTIPLAYER_id == 1) ChangeView(1, SWITCH_CAMERA);
    MULTIPLAYER_ShowNames();
    Notify(&GameObserver::OnWatchers, multiplayer->Watchers());
    if (!restart) {
        OnGameStarted(false);
        return;
    }
    // A spectator (id -1) passes false here even in a private room.
    OnGameRestarted(MULTIPLAYER_id != -1 && multiplayer->IsPrivateRoom());
    Notify(&GameObserver::OnMenu, false);
}

void GameManager::MULTIPLAYER_OnWatchers(int count) {
    Notify(&GameObserver::OnWatchers, count);
}

void GameManager::MULTIPLAYER_MakeMove() {
    // Sent now: a send still pending would repeat it.
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Cancel(this, ONLINE_SEND_TIMER);
    canUndo = false;
    RestartMoveClock();
    // The clock has restarted and undo is off by now even when there is no turn to send.
    if (state_.playerTurns.empty() || multiplayer == nullptr) return;
    multiplayer->SendTurn(state_.playerTurns.back());
}

void GameManager::RestartMoveClock() {
    state_.MULTIPLAYER_timeLeft = ONLINE_MOVE_SECONDS;
    if (onlineTimers)
        Notify(&GameObserver::OnClock, Player(), static_cast<int>(state_.MULTIPLAYER_timeLeft));
}

// -1 ends the game as a repetition, 0 or 1 as a mate, and other values are ignored. With winner 0
// while side 0 is to move, the turn passes to side 1 first, so that side 0 counts as the winner.
void GameManager::MULTIPLAYER_OnGameEnded(int winner) {
    if (State() == ENDED) return;
    if (winner == -1) {
        OnGameEnded(REPETITION);
    } else if (winner == 0 || winner == 1) {
        // The game end names the player not to move as the winner.
        if (winner == Player()) state_.live.player = OtherPlayer(Player());
        OnGameEnded(MATE);
    }
}

// With the online timers on, a disconnect ends the game at once; otherwise the game stays open
// with input blocked while the dialog offers to reconnect or cancel.
void GameManager::MULTIPLAYER_OnDisconnect() {
    if (State() == ENDED) return;
    if (onlineTimers) {
        OnGameEnded(CONCEDE);
        return;
    }
    if (scene_) scene_->BlockInput();
    if (messageDialog != nullptr)
        messageDialog->ShowDialog(DIALOG_DISCONNECTED, Language::Message(Language::DISCONNECTED),
                                  Language::Message(Language::RECONNECT),
                                  Language::Message(Language::CANCEL), false, false);
}

// Names are escaped so that markup characters in them show as plain text.
void GameManager::MULTIPLAYER_ShowNames() {
    if (multiplayer == nullptr) return;
    for (int side = 0; side < 2; ++side)
        Notify(&GameObserver::OnPlayerName, side,
               platform::EscapeRichText(multiplayer->PlayerName(side)));
}

void GameManager::MULTIPLAYER_OnRatingChange(const std::string& text) {
    Notify(&GameObserver::OnInteraction, text);
}

void GameManager::MULTIPLAYER_OnRematchRequested() {
    if (State() != ENDED) OnGameEnded(CONCEDE);
    Notify(&GameObserver::OnInteraction, Language::Message(Language::REMATCH));
}

void GameManager::MULTIPLAYER_SetComputerPlayer(ComputerPlayer* cpu, int difficulty) {
    // The id indexes the CPU arrays below, so a spectator's -1 has to stop here.
    if (MULTIPLAYER_id != 0 && MULTIPLAYER_id != 1) return;
    if (scene_) scene_->ReleaseReservePiece();
    CPU[MULTIPLAYER_id] = cpu;
    CPU_difficulty[MULTIPLAYER_id] = difficulty;
    // If the seat is already to move, the computer player is asked now rather than at a later
    // hand-over.
    if (cpu != nullptr && state_.live.player == MULTIPLAYER_id && state_.live.game_state != ENDED)
        CPU_OnRoundEnded(cpu);
}

}  // namespace stackmate
