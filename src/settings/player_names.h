#pragma once

#include <string>

namespace stackmate {

// The computer levels offered, as message numbers: Beginner to Hard, then Master
// (GameSettings::MASTER_DIFFICULTY).
extern const int LEVEL_MESSAGES[5];

// The name of a computer level as the menus show it ("Beginner" ... "Master").
std::string LevelName(int level);
// The name shown for a side's player who has none of their own ("Player 1", "Player 2").
std::string DefaultPlayerName(int side);
// The name shown for the computer against a person.
std::string ComputerName();
// The name to show for a stored one: the names the game used to write for nobody in
// particular ("Player1", "Player2", "Cpu", "difficulty-3", or nothing) become the loaded
// language's; a player's own name is shown as it stands.
std::string ShownPlayerName(const std::string& stored, int side);

}  // namespace stackmate
