#include "game/computer_players_setup.h"

#include "game/game_manager.h"

namespace stackmate {

ComputerPlayers& InstallComputerPlayers(GameManager& game, platform::Node& parent) {
    ComputerPlayers& players = parent.AddChild("CPU")->Attach<ComputerPlayers>(game);
    game.sceneComputerPlayer = &players.ai;
    return players;
}

}  // namespace stackmate
