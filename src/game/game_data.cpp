/*
 * Loads both pattern tables and the piece set into locals and hands them to the controller only
 * when all three loads succeed, so a failed load logs its error and leaves the controller as it
 * was.
 */
#include "game/game_data.h"

#include <filesystem>
#include <string>

#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"

namespace stackmate {

bool LoadGameData(GameManager& game) {
    const std::filesystem::path root = platform::Engine::Get().text->Root();
    std::string error;
    PatternTable standard{}, revised{};
    PieceSet set{};
    if (!LoadStandardPatterns(root, standard, error) ||
        !LoadRevisedPatterns(root, revised, error) || !LoadPieceSetFile(root, set, error)) {
        platform::LogError("game scene: " + error);
        return false;
    }
    game.SetPatternTables(standard, revised);
    game.CreatePieceSets(set);
    return true;
}

}  // namespace stackmate
