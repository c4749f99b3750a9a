#pragma once

#include "ai/ai2.h"
#include "game/ai_players.h"
#include "platform/node.h"

namespace stackmate {

class GameManager;

// The game scene's computer player: one second-generation player (the chosen difficulty 0
// plays the first generation, higher ones the search) with the controller as its host. The
// controller uses it for its computer sides and as the tutor.
class ComputerPlayers : public platform::Node::Attachment {
  public:
    explicit ComputerPlayers(GameManager& game) : host(game), ai(&host) {}

    GameManagerAIHost host;
    AI2 ai;
};

// Creates the scene's computer player on a child "CPU" of `parent` (so it lives as long as the
// scene) and makes it the controller's scene computer player. Call it before the controller
// starts: the game's setup then gives it the computer sides of VERSUS_AI and AI_BATTLE and,
// with hints on, the tutor.
ComputerPlayers& InstallComputerPlayers(GameManager& game, platform::Node& parent);

}  // namespace stackmate
