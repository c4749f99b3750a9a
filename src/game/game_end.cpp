#include "game/game_manager.h"

#include <algorithm>
#include <span>

#include "game/user_interface.h"
#include "platform/engine.h"
#include "rules/draw_rules.h"
#include "settings/language.h"

namespace stackmate {

namespace {
int DrawCauseMessage(DrawCause cause) {
    switch (cause) {
        case DrawCause::Repetition:
            return Language::DRAW_BY_REPETITION;
        case DrawCause::NoMoves:
            return Language::DRAW_BY_NO_MOVES;
        case DrawCause::BareMaterial:
            return Language::DRAW_BY_BARE_MATERIAL;
    }
    return Language::GAME_CONCLUDED2;
}
}  // namespace

bool GameManager::CheckRepetition() const {
    return IsRepetition(std::span<const PlayerTurns>(playerTurns));
}

std::vector<PlayerTurns> GameManager::GetLastMoves() const {
    const size_t count = std::min<size_t>(RECENT_TURNS, playerTurns.size());
    return std::vector<PlayerTurns>(playerTurns.end() - static_cast<std::ptrdiff_t>(count),
                                    playerTurns.end());
}

bool GameManager::CheckStallmate() const {
    return IsBareMaterial(piecesCount, unassignedPieces);
}

void GameManager::OnGameEnded(GAME_ENDED game_ended, std::optional<DrawCause> cause) {
    gameEndedReason = game_ended;
    state_.drawCause = game_ended == REPETITION ? cause : std::nullopt;
    game_state = ENDED;
    // The local side's ending turn still waits for its send: it goes now, or the opponent
    // and the server would never see the game end.
    if (game_type == ONLINE && platform::Engine::HasCurrent() &&
        platform::Engine::Get().timers.IsPending(this, ONLINE_SEND_TIMER))
        MULTIPLAYER_MakeMove();
    CancelPendingTimers();
    ReportProgress();
    // A slot this game was saved into holds a game that is over now.
    if (savedToSlot_) DeleteSaveSlot(game_type);
    if (game_type == PUZZLE && puzzle != nullptr && !puzzle->IsCustom()) {
        puzzle->ResetMove();
        puzzle->OnGameEnded();
        return;
    }
    hadEnded = true;
    MENU_OnGameEnded(game_ended);
}

void GameManager::MENU_OnGameEnded(GAME_ENDED game_ended) {
    int title = Language::DRAW;
    std::string text;
    switch (game_ended) {
        case MATE:
            title = Language::CHECK_MATE;
            text = Language::Message(Language::GAME_CONCLUDED1) + GetWinner();
            break;
        case REPETITION:
            text = Language::Message(Language::GAME_CONCLUDED2);
            if (state_.drawCause)
                text += '\n' + Language::Message(DrawCauseMessage(*state_.drawCause));
            break;
        case OUT_OF_TIME:
            title = Language::TIMER_ENDED;
            text = Language::Message(Language::GAME_CONCLUDED1) + GetWinner();
            break;
        case LEAVE:
            title = Language::OPPONENT_LEFT;
            text = Language::Message(Language::YOU_WON);
            break;
        case CONCEDE:
            title = Language::OPPONENT_CONCEDED;
            text = Language::Message(Language::YOU_WON2);
            break;
    }
    Notify(&GameObserver::OnMenuMessage, Language::Message(title), text);
}

std::string GameManager::GetWinner() const {
    const int winner = OtherPlayer(player);
    if (game_type == VERSUS_AI || game_type == TUTORIAL)
        return Language::Message(HasComputer(winner) ? Language::YOU_LOST : Language::YOU_WON);
    const std::string name = ui != nullptr ? ui->GetPlayerName(winner) : std::string();
    return name + " " + Language::Message(Language::HAS_WON);
}

}  // namespace stackmate
