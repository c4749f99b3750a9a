/*
 * Unpacks a relayed turn into the arguments of PlayTurnIfLegal, whose verdict it returns.
 */
#include "online/remote_turn.h"

#include "game/stored_game.h"

namespace stackmate {

bool PlayLegalTurn(GameManager& game, const TurnPayload& turn) {
    return PlayTurnIfLegal(game, turn.drop, turn.type, turn.from, turn.to);
}

}  // namespace stackmate
