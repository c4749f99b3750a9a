// Giving a game up, and online the requests a player makes of its opponent: a draw offer and
// a takeback of its newest turn, which the opponent accepts or declines through the server.
#include "game/game_manager.h"
#include "game/message_dialog.h"
#include "settings/language.h"

namespace stackmate {

namespace {

bool IsRunning(GAME_STATE state) {
    return state == PLACE_KINGS || state == PLACE_PIECES || state == FREE_MOVES;
}

}  // namespace

bool GameManager::CanResign() const {
    if (!IsRunning(State())) return false;
    switch (Mode()) {
        case VERSUS_PLAYER:
        case VERSUS_AI:
            return true;
        case ONLINE:
            return MULTIPLAYER_id == 0 || MULTIPLAYER_id == 1;
        default:
            return false;
    }
}

bool GameManager::CanAskOpponent() const {
    return Mode() == ONLINE && CanResign() && multiplayer != nullptr;
}

void GameManager::ResignButton() {
    if (!CanResign() || messageDialog == nullptr) return;
    messageDialog->ShowDialog(DIALOG_CONFIRM_RESIGN, Language::Message(Language::CONFIRM_RESIGN),
                              Language::Message(Language::RESIGN),
                              Language::Message(Language::CANCEL), false, false);
}

void GameManager::Resign() {
    if (!CanResign()) return;
    // The side that gives up: this device's online, the person's against the computer, the
    // side to move between two people at one device. The game's end names the other.
    int side = Player();
    if (Mode() == ONLINE) side = MULTIPLAYER_id;
    if (Mode() == VERSUS_AI) side = HasComputer(0) ? 1 : 0;
    if (Mode() == ONLINE && multiplayer != nullptr) multiplayer->Resign();
    StopAnimation();
    state_.live.player = side;
    OnGameEnded(RESIGNED);
}

void GameManager::OfferDrawButton() {
    if (!CanAskOpponent()) return;
    multiplayer->OfferDraw();
    Notify(&GameObserver::OnInfo, Language::Message(Language::REQUEST_SENT));
}

void GameManager::TakeBackButton() {
    // Only this player's newest turn, while the opponent has not answered it.
    if (!CanAskOpponent() || state_.playerTurns.empty() ||
        state_.playerTurns.back().piece->owner != MULTIPLAYER_id)
        return;
    multiplayer->AskTakeback();
    Notify(&GameObserver::OnInfo, Language::Message(Language::REQUEST_SENT));
}

void GameManager::MULTIPLAYER_OnRequest(int dialog) {
    if (!IsRunning(State()) || messageDialog == nullptr) return;
    const int message =
        dialog == DIALOG_DRAW_OFFERED ? Language::DRAW_OFFERED : Language::TAKEBACK_ASKED;
    messageDialog->ShowDialog(dialog, Language::Message(message),
                              Language::Message(Language::ACCEPT),
                              Language::Message(Language::DECLINE), false, false);
}

void GameManager::MULTIPLAYER_OnDeclined() {
    Notify(&GameObserver::OnInfo, Language::Message(Language::OFFER_DECLINED));
}

void GameManager::MULTIPLAYER_TakeBack() {
    if (state_.playerTurns.empty() || !IsRunning(State())) return;
    // Agreed by both: the newest turn goes as an undo would take it, and its side moves again.
    CancelKeptMove();
    const bool could = std::exchange(canUndo, true);
    Undo();
    canUndo = could;
    RestartMoveClock();
}

}  // namespace stackmate
