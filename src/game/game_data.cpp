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
    PieceSet set{};
    if (!LoadStandardPatterns(root, game.pieceType, error) ||
        !LoadRevisedPatterns(root, game.REVISED_pieceType, error) ||
        !LoadPieceSetFile(root, set, error)) {
        platform::LogError("game scene: " + error);
        return false;
    }
    game.STANDARD_pieceType = game.pieceType;
    game.CreatePieceSets(set);
    return true;
}

}  // namespace stackmate
