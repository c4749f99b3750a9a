// The controller's end of the relay: the opponent's payload is read with the relay's codec and
// played when the live rules allow it. It is the online client that calls it, so it lives with
// the codec.
#include "game/game_manager.h"
#include "online/remote_turn.h"
#include "online/turn_payload.h"
#include "platform/log.h"
#include "platform/rich_text.h"

namespace stackmate {

void GameManager::MULTIPLAYER_GetMove(const std::string& move) {
    if (State() == ENDED) return;
    const auto turn = ParseTurnPayload(move);
    if (!turn) {
        platform::LogError("online: a move that cannot be read was dropped");
        return;
    }
    // A turn of the local side comes only as the server's catch-up after a retaken seat (the
    // turns this seat played before the program was stopped): played, and not sent again.
    Notify(&GameObserver::OnInfo, platform::EscapeRichText(move));
    playingReceived_ = true;
    const bool played = PlayLegalTurn(*this, *turn);
    playingReceived_ = false;
    if (!played) {
        platform::LogError("online: a move the rules refuse was dropped: " + move);
        return;
    }
    RestartMoveClock();
    // The local side's premove, kept while the opponent thought, is played now if still legal,
    // and sent at once: made in advance, it waits for no chance to be taken back.
    const int turns = GetTotalMoves();
    ApplyQueuedMove();
    if (GetTotalMoves() > turns) MULTIPLAYER_MakeMove();
}

}  // namespace stackmate
