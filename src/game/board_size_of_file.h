#pragma once

namespace stackmate {

class GameSettings;

// The board size of the game the settings start: a puzzle's (its header's format) or a replay's
// or save slot's own (its header's tiles), read before the scene is laid out; otherwise, or when
// the file cannot be read, the settings' tiles.
int BoardSizeOfNextGame(const GameSettings& settings);

}  // namespace stackmate
