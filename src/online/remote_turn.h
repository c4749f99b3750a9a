#pragma once

#include "online/turn_payload.h"

namespace stackmate {

class GameManager;

// Plays a turn that arrived from elsewhere (the opponent through the server, or a player
// at the server's referee) for the side to move, through the controller's move entry, only
// when the controller's one test of a turn (GameManager::IsLegalNow) allows it now: the right
// phase (the king first, then reserve pieces, then free moves and drops), a piece of the side
// to move, and a target among its moves or drop squares. False, with nothing changed, for
// anything else.
bool PlayLegalTurn(GameManager& game, const TurnPayload& turn);

}  // namespace stackmate
