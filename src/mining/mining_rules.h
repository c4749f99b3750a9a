#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "rules/compiled_patterns.h"
#include "rules/piece_set.h"

namespace stackmate::mining {

// The rules a position is examined with, read once: the move patterns of each rule format and
// the piece set (the reserves of a position are counted from it).
struct MiningRules {
    static constexpr int FORMATS = 3;
    std::array<RulePatterns, FORMATS> patterns;
    PieceSet set{};

    // Reads the game's data under `dataRoot`; false with `error` naming the file at fault.
    bool Load(const std::filesystem::path& dataRoot, std::string& error);
};

}  // namespace stackmate::mining
