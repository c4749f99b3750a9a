/*
 * Turns one game, newly played or read from a replay, into the list of positions the miner
 * examines. Both ways hook a callback into the game controller, which takes a snapshot at each
 * move and appends it to the result while the game runs. The log is captured meanwhile, and a game
 * that cannot be set up gives an error instead of a partial list.
 */
#include "app/cli/mined_positions.h"

#include <memory>

#include "app/cli/headless_game.h"
#include "game/game_manager.h"
#include "game/replay.h"
#include "game/replay_file.h"
#include "mining/position_snapshot.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

namespace {
// A moment with no snapshot is left out, so indexes in the list count kept positions, not turns.
void Keep(const GameManager& game, GamePositions& out) {
    if (std::optional<PositionFile> p = mining::SnapshotOf(game)) out.positions.push_back(*p);
}
}  // namespace

std::optional<GamePositions> PositionsOfBattle(platform::HeadlessEngine& engine,
                                               BattleOptions options, uint64_t seed,
                                               std::string& error) {
    GamePositions out;
    // Set on this function's own copy of the options; it refers to the local result, so it must
    // not be called after the return.
    options.beforeMove = [&](GameManager& game) { Keep(game, out); };
    platform::LogCapture log;
    const std::optional<BattleResult> result = PlayBattleGame(
        engine, [](platform::Scene& scene) { return BuildGameScene(scene); }, options, seed);
    if (!result) {
        error = "the game of seed " + std::to_string(seed) + " could not be set up";
        return std::nullopt;
    }
    out.result = std::string(BattleEndName(result->end)) + " after " +
                 std::to_string(result->plies) + " turns";
    return out;
}

std::optional<GamePositions> PositionsOfReplay(const std::string& path, std::string& error) {
    std::string text;
    ReplayFile file;
    if (!ReadAuthoredFile(path, text, error) || !ParseReplayFile(text, path, file, error))
        return std::nullopt;
    platform::LogCapture log;
    auto scene = std::make_unique<platform::Scene>();
    const ReplayPlayback built = BuildReplayPlayback(*scene, file, path);
    GameManager* game = built.game;
    Replay* playback = built.replay;
    if (game == nullptr) {
        error = path + ": the game could not be set up";
        return std::nullopt;
    }
    // Checked before any move is made, so a faulty replay yields no positions.
    if (!playback->LoadError().empty()) {
        error = playback->LoadError();
        return std::nullopt;
    }
    GamePositions out;
    game->WatchMoves([&](Piece*, Vec2i) { Keep(*game, out); });
    playback->MakeAllMoves();
    // The watcher refers to a local variable and must be gone before the return.
    game->WatchMoves(nullptr);
    out.result = std::to_string(game->Turns().size()) + " turns replayed";
    game->CancelPendingTimers();
    return out;
}

}  // namespace stackmate::cli
