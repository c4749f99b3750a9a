#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/battle_runner.h"
#include "game/position_file.h"
#include "platform/headless/headless_engine.h"

namespace stackmate::cli {

// The positions of one game at each free move, in play order, as the miner examines them
// (turned so that the side to move is side 0; see mining::SnapshotOf).
struct GamePositions {
    std::vector<PositionFile> positions;
    std::string result;  // how the game ended, for the log
};

// Plays one battle game on the prepared engine and keeps its positions; nothing, with `error`,
// when the game cannot be set up.
std::optional<GamePositions> PositionsOfBattle(platform::HeadlessEngine& engine,
                                               BattleOptions options, uint64_t seed,
                                               std::string& error);

// Plays a replay file through the game controller (on the prepared engine) and keeps its
// positions; nothing, with
// `error` naming the file and the fault, when it cannot be read or played.
std::optional<GamePositions> PositionsOfReplay(const std::string& path, std::string& error);

}  // namespace stackmate::cli
