// `stackmate-cli replay FILE`: plays a replay file through the game controller headless and
// prints its starting position, every turn played and how the game stands at the end.
#include <iostream>
#include <memory>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "game/game_manager.h"
#include "game/replay.h"
#include "game/replay_file.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate::cli {

namespace {

const char* ReasonName(const std::optional<GAME_ENDED>& reason) {
    return reason ? GameEndedName(*reason) : "NONE";
}

// A drop keeps its square in originalPos, so destinationPos is left out of its line; tiers are not
// printed for either type. A third turn moving from 6 4 to 5 4 gives "turn 3 move 6 4 5 4".
std::string TurnLine(int number, const PlayerTurns& turn) {
    const std::string head = "turn " + std::to_string(number) + " ";
    const Vec3i a = turn.originalPos, b = turn.destinationPos;
    if (turn.type == NEW_PIECE)
        return head + "drop " + std::string(PieceTypeName(turn.piece->type)) + " " +
               std::to_string(a.x) + " " + std::to_string(a.y);
    return head + "move " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
           std::to_string(b.x) + " " + std::to_string(b.y);
}

int RunReplay(const std::string& path) {
    std::string text, error;
    ReplayFile file;
    if (!ReadAuthoredFile(path, text, error) || !ParseReplayFile(text, path, file, error)) {
        std::cerr << error << "\n";
        return EXIT_BAD_INPUT;
    }

    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    // The game's diagnostics are shown only when the replay cannot be played.
    platform::LogCapture log;
    // The game and playback pointers below are raw and come from building into this scene, so it
    // has to outlive their last use.
    auto scene = std::make_unique<platform::Scene>();
    const ReplayPlayback built = BuildReplayPlayback(*scene, file, path);
    GameManager* game = built.game;
    Replay* playback = built.replay;
    // Tested before playback is first used, since a failed set-up shows as a null game.
    if (game == nullptr) {
        std::cerr << "stackmate-cli replay: the game could not be set up\n";
        for (const auto& line : log.Lines())
            if (line.level == platform::LogLevel::Error) std::cerr << line.text << "\n";
        return EXIT_FAILURE;
    }
    if (!playback->LoadError().empty()) {
        std::cerr << playback->LoadError() << "\n";
        return EXIT_BAD_INPUT;
    }

    // Entries are listed pair by pair, side 0 before side 1. The two lists may differ in length:
    // with three entries for side 0 and two for side 1, the third pair prints side 0 alone.
    for (int rank = 0; rank < ReplayFile::FORMATION_PAIRS; ++rank)
        for (int side = 0; side < 2; ++side) {
            if (static_cast<size_t>(rank) >= file.formation[side].size()) continue;
            const ReplayFormationEntry& e = file.formation[side][rank];
            std::cout << "start " << side << " " << PieceTypeName(e.type) << " " << e.x << " "
                      << e.y << " " << e.tier << "\n";
        }
    // The moves have to be made before Turns() is read: the lines list what the controller
    // recorded, not what the file says.
    playback->MakeAllMoves();
    int number = 0;
    for (const PlayerTurns& turn : game->Turns())
        std::cout << TurnLine(++number, turn) << "\n";

    const bool ended = game->State() == ENDED;
    // -2 stands for a game still in play and -1 for one ended by repetition, which has no winner;
    // any other end gives the win to the opponent of the controller's current player.
    int winner = -2;
    if (ended) winner = game->EndReason() == REPETITION ? -1 : OtherPlayer(game->Player());
    std::cout << "end turns " << number << " state " << (ended ? "ENDED" : "PLAYING") << " winner "
              << SideName(winner) << " reason "
              << ReasonName(ended ? game->EndReason() : std::nullopt) << "\n";
    game->CancelPendingTimers();
    return 0;
}

}  // namespace

// The callback runs during parsing, after this function has returned, so it shares ownership of
// the path. It holds status by reference, which must therefore outlive the parse.
void AddReplayCommand(CLI::App& app, int& status) {
    auto path = std::make_shared<std::string>();
    CLI::App* replay = app.add_subcommand(
        "replay", "Play a replay file through the game controller and list its turns");
    replay->add_option("FILE", *path, "replay file (.rpl)")->required();
    replay->callback([path, &status] { status = RunReplay(*path); });
}

}  // namespace stackmate::cli
