/*
 * Ends a game and words its result. The checks find a draw from the recorded turns or the piece
 * counts, and OnGameEnded fixes the state as ended for whatever reason it is given, settles the
 * timers, progress and save slot, and sends observers a title and text. A puzzle that is not
 * custom leaves that path early and handles its own ending.
 */
#include "game/game_manager.h"

#include <algorithm>
#include <span>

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
        case DrawCause::Agreement:
            return Language::DRAW_AGREED;
    }
    return Language::GAME_CONCLUDED2;
}
}  // namespace

bool GameManager::CheckRepetition() const {
    return IsRepetition(std::span<const PlayerTurns>(state_.playerTurns));
}

std::vector<PlayerTurns> GameManager::GetLastMoves() const {
    // Capped at the turns recorded so far, so a game with fewer than RECENT_TURNS returns them all
    // and the start iterator cannot pass the beginning.
    const size_t count = std::min<size_t>(RECENT_TURNS, state_.playerTurns.size());
    return std::vector<PlayerTurns>(state_.playerTurns.end() - static_cast<std::ptrdiff_t>(count),
                                    state_.playerTurns.end());
}

bool GameManager::CheckStallmate() const {
    return IsBareMaterial(state_.live.table.piecesCount, state_.unassignedPieces);
}

void GameManager::OnGameEnded(GAME_ENDED game_ended, std::optional<DrawCause> cause) {
    state_.endReason = game_ended;
    // A cause is kept only for a draw, so the stored state never pairs, say, a mate with a draw
    // cause.
    state_.drawCause = game_ended == REPETITION ? cause : std::nullopt;
    state_.live.game_state = ENDED;
    // The local side's ending turn still waits for its send: it goes now, or the opponent
    // and the server would never see the game end.
    if (Mode() == ONLINE && platform::Engine::HasCurrent() &&
        platform::Engine::Get().timers.IsPending(this, ONLINE_SEND_TIMER))
        MULTIPLAYER_MakeMove();
    // Comes after the check above, which needs to see whether the send timer is still pending.
    CancelPendingTimers();
    ReportProgress();
    // A slot this game was saved into holds a game that is over now.
    if (savedToSlot_) DeleteSaveSlot(Mode());
    // These puzzles return before hadEnded is set and before the end message goes out.
    if (Mode() == PUZZLE && puzzle != nullptr && !puzzle->IsCustom()) {
        puzzle->ResetMove();
        puzzle->OnGameEnded();
        return;
    }
    state_.hadEnded = true;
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
            // Without a cause the draw text is just the general line; with one, the cause follows
            // on a second line.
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
        case RESIGNED:
            title = Language::RESIGNED_TITLE;
            text = Language::Message(Language::GAME_CONCLUDED1) + GetWinner();
            break;
    }
    Notify(&GameObserver::OnMenuMessage, Language::Message(title), text);
}

std::string GameManager::GetWinner() const {
    // The side to move counts as the loser: with side 1 to move, side 0 is named the winner.
    const int winner = OtherPlayer(Player());
    if (Mode() == VERSUS_AI || Mode() == TUTORIAL)
        return Language::Message(HasComputer(winner) ? Language::YOU_LOST : Language::YOU_WON);
    const std::string name = scene_ ? scene_->PlayerName(winner) : std::string();
    return name + " " + Language::Message(Language::HAS_WON);
}

}  // namespace stackmate
