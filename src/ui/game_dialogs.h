#pragma once

#include "platform/node.h"

namespace stackmate {

class GameManager;
class UserInterface;

// The game scene's dialogs: the message dialog, the name-entry dialog over the in-game menu,
// and the in-game menu's save buttons (replay, white and black formation).
void BuildGameDialogs(platform::Node* canvas, UserInterface& ui);
// What the dialogs do in the game: the controller's formation saves (the replay and challenge
// saves come with their modes).
void ConnectGameDialogs(UserInterface& ui, GameManager& game);

}  // namespace stackmate
