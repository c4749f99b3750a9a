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
    if (MULTIPLAYER_id != -1 && state_.live.player == MULTIPLAYER_id) {
        platform::LogError("online: a move arrived for the local side and was dropped");
        return;
    }
    Notify(&GameObserver::OnInfo, platform::EscapeRichText(move));
    if (!PlayLegalTurn(*this, *turn)) {
        platform::LogError("online: a move the rules refuse was dropped: " + move);
        return;
    }
    RestartMoveClock();
    // The local side's premove, kept while the opponent thought, is played now if still legal.
    ApplyQueuedMove();
}

}  // namespace stackmate
