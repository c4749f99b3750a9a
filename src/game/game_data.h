#pragma once

namespace stackmate {

class GameManager;

// Gives a new controller the authored data of the current engine's text root: the standard
// and revised move patterns and both sides' piece sets. False (the fault logged) when a file
// cannot be read.
bool LoadGameData(GameManager& game);

}  // namespace stackmate
