// `stackmate-cli battle`: whole games between computer players, played headless through the
// game controller, one line per game and a summary.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "game/battle_runner.h"
#include "game/game_manager.h"
#include "online/battle_opening.h"
#include "online/remote_turn.h"
#include "platform/file_io.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "platform/standard_output.h"
#include "rules/authored_data.h"
#include "rules/turn_lines.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

namespace {

struct BattleArguments {
    std::string white = "3";
    std::string black = "3";
    int games = 1;
    uint64_t seed = 1;
    int format = 0;
    int maxPlies = 600;
    std::string placement = "generated";
    bool turns = false;
    std::string saveReplays;  // a folder, or empty
    int movetime = 1000;
    std::string openings;  // an opening set, or empty
    std::array<std::string, 2> engines;
};

// The thinking time of the free-move decisions (placements are not searched).
std::array<double, 2> ThinkTimes(const BattleResult& result) {
    // Placements are left out of both the sum and the count. Decisions of 10 and 30 ms give an
    // average of 20 and a maximum of 30; with no searched decision both are 0, which also avoids a
    // division by zero.
    double sum = 0, max = 0;
    int count = 0;
    for (const BattleDecision& d : result.decisions) {
        if (d.placing) continue;
        sum += d.thinkMs;
        max = std::max(max, d.thinkMs);
        ++count;
    }
    return {count > 0 ? sum / count : 0.0, max};
}

std::string GameLine(int number, const BattleResult& result) {
    const auto [avg, max] = ThinkTimes(result);
    // The labels take 27 characters, which leaves 36 for the two numbers; a longer text would be
    // cut, not written past the end.
    char times[64];
    std::snprintf(times, sizeof times, "think_ms_avg %.2f think_ms_max %.2f", avg, max);
    // A winner other than 0 or 1 is passed on as -1, so SideName gets one single value for a game
    // nobody won.
    return "game " + std::to_string(number) + " winner " +
           SideName(result.winner == 0 || result.winner == 1 ? result.winner : -1) + " reason " +
           BattleEndName(result.end) + " plies " + std::to_string(result.plies) + " " + times;
}

int RunBattle(const BattleArguments& args) {
    // The authored data is checked first: a broken or missing file is a refused input.
    const std::optional<std::filesystem::path> root = CommandDataRoot("battle");
    if (!root) return EXIT_BAD_INPUT;
    std::string error;
    if (!CheckAuthoredData(*root, error)) {
        std::cerr << "stackmate-cli battle: " << error << "\n";
        return EXIT_BAD_INPUT;
    }

    std::vector<BattleOpening> openings;
    if (!args.openings.empty()) {
        const std::optional<std::string> text = platform::ReadWholeFile(args.openings);
        if (!text) error = args.openings + ": cannot be read";
        if (!text || !ParseOpenings(*text, args.openings, openings, error)) {
            std::cerr << "stackmate-cli battle: " << error << "\n";
            return EXIT_BAD_INPUT;
        }
    }

    BattleOptions options;
    options.engines = args.engines;
    options.white = *BattlePlayer::Parse(args.white);
    options.black = *BattlePlayer::Parse(args.black);
    options.format = args.format;
    options.maxPlies = args.maxPlies;
    options.movetimeMs = args.movetime;
    options.handPlacement = args.placement == "hand";

    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    std::unique_ptr<platform::DataFolder> replayFolder;
    if (!args.saveReplays.empty()) {
        // A path that names something other than a folder is a refused argument; a folder the
        // system does not let us make (read-only, full) is a failure of the run, as a write
        // into one that exists is.
        std::error_code ec;
        std::filesystem::create_directories(args.saveReplays, ec);
        std::error_code kind;
        if (std::filesystem::exists(args.saveReplays, kind) &&
            !std::filesystem::is_directory(args.saveReplays, kind)) {
            std::cerr << "stackmate-cli battle: --save-replays " << args.saveReplays
                      << " is not a folder\n";
            return EXIT_BAD_INPUT;
        }
        if (ec) {
            std::cerr << "stackmate-cli battle: cannot make the folder " << args.saveReplays << ": "
                      << ec.message() << "\n";
            return EXIT_FAILURE;
        }
        replayFolder = std::make_unique<platform::DataFolder>(args.saveReplays);
    }

    std::array<int, 3> wins{};  // white, black, draws
    for (int number = 1; number <= args.games; ++number) {
        // The game's diagnostics are kept, and shown when the game cannot be played.
        platform::LogCapture log;
        std::string notSaved;  // why the game's replay could not be written
        if (replayFolder)
            options.afterGame = [&](GameManager& game) {
                // Written as the game writes a replay, into the asked folder.
                std::swap(engine.data, replayFolder);
                if (!game.WriteReplayFile("game-" + std::to_string(number) + ".rpl"))
                    notSaved = game.LastWriteError();
                std::swap(engine.data, replayFolder);
            };
        const uint64_t seed = args.seed + static_cast<uint64_t>(number - 1);
        // With an opening set, the seed of a game is the number of its opening (from 0, taken
        // round the set); the opening brings its own formations and format.
        const size_t openingIndex = openings.empty() ? 0 : seed % openings.size();
        if (!openings.empty()) {
            const BattleOpening& opening = openings[openingIndex];
            options.format = opening.format;
            options.formationSeed = opening.seed;
            options.openingTurns = static_cast<int>(opening.turns.size());
            options.playOpeningTurn = [&opening](GameManager& game, int turn) {
                return PlayLegalTurn(game, opening.turns[static_cast<size_t>(turn)]);
            };
        }
        const std::optional<BattleResult> result = PlayBattleGame(
            engine, [](platform::Scene& scene) { return BuildGameScene(scene); }, options, seed);
        if (!result) {
            // What the authored data cannot give (a formation without a king, a missing
            // resource) is a refused input too.
            std::cerr << "stackmate-cli battle: the game could not be set up\n";
            for (const auto& line : log.Lines())
                if (line.level == platform::LogLevel::Error) std::cerr << line.text << "\n";
            return EXIT_BAD_INPUT;
        }
        if (result->refusedOpeningTurn > 0) {
            const BattleOpening& opening = openings[openingIndex];
            std::cerr << "stackmate-cli battle: " << args.openings << ": opening "
                      << openingIndex + 1 << ": turn " << result->refusedOpeningTurn << " ("
                      << FormatTurnPayload(
                             opening.turns[static_cast<size_t>(result->refusedOpeningTurn - 1)])
                      << ") is not legal there\n";
            return EXIT_BAD_INPUT;
        }
        // What went wrong in the game always; routine lines with --verbose only.
        for (const auto& line : log.Lines())
            if ((line.level != platform::LogLevel::Debug || platform::IsVerboseLog()) &&
                line.text != notSaved)
                std::cerr << line.text << "\n";
        // The game was played: its line stands even when its replay could not be kept.
        std::cout << GameLine(number, *result)
                  << (openings.empty() ? "" : " opening " + std::to_string(openingIndex + 1))
                  << "\n";
        if (args.turns)
            for (const std::string& turn : result->turns)
                std::cout << "  " << PlainNotation(turn) << "\n";
        if (!notSaved.empty()) {
            std::cout << std::flush;
            std::cerr << "stackmate-cli battle: the replay of game " << number
                      << " could not be written: " << notSaved << "\n";
            return EXIT_FAILURE;
        }
        // Output that cannot be written ends the run; the program's end reports it.
        std::string reason;
        if (!platform::StandardOutputWritten(reason)) return EXIT_FAILURE;
        ++wins[result->winner == 0 ? 0 : result->winner == 1 ? 1 : 2];
    }
    std::cout << "summary games " << args.games << " white " << wins[0] << " black " << wins[1]
              << " draws " << wins[2] << "\n";
    return 0;
}

}  // namespace

void AddBattleCommand(CLI::App& app, int& status) {
    auto args = std::make_shared<BattleArguments>();
    CLI::App* battle = app.add_subcommand(
        "battle", "Play whole games between computer players through the game controller");
    battle
        ->add_option("--white", args->white,
                     "side 0: random, ai3, master (master:MS with its own time, master:nNODES "
                     "with a node budget a move, either with :tT for T search threads) or a "
                     "level (default 3)")
        ->check(BattlePlayerValidator());
    battle->add_option("--black", args->black, "side 1: as --white (default 3)")
        ->check(BattlePlayerValidator());
    battle->add_option("--games", args->games, "number of games (default 1)")
        ->check(CLI::Range(1, 100000));
    battle
        ->add_option("--seed", args->seed,
                     "seed of the first game, 0 to 2^64-1; game n is played with seed + n - 1 "
                     "(default 1)")
        ->check(SeedValidator());
    battle->add_option("--format", args->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    battle
        ->add_option("--max-plies", args->maxPlies,
                     "a game still running after this many turns ends as MAXPLIES (default 600)")
        ->check(CLI::Range(1, 1000000));
    battle
        ->add_option("--placement", args->placement,
                     "generated formations, or placement by hand from an empty board (not with "
                     "--format 1, which always starts from its fixed formation)")
        ->check(CLI::IsMember({"generated", "hand"}));
    battle
        ->add_option("--movetime", args->movetime,
                     "the Master player's time per move in milliseconds (default 1000)")
        ->check(CLI::Range(1, BattlePlayer::MAX_MOVETIME_MS));
    CLI::Option* openings =
        battle
            ->add_option("--openings", args->openings,
                         "an opening set (lines 'FORMAT SEED | TURN | ...'): game n starts from "
                         "opening number (seed + n - 1) mod the set's size, counted from 0, in "
                         "its format")
            ->check(CLI::ExistingFile);
    battle->add_option("--white-engine", args->engines[0],
                       "a command-line tool (such as another build's) whose 'engine' plays "
                       "white's Master");
    battle->add_option("--black-engine", args->engines[1], "the same for black's Master");
    battle->add_flag("--turns", args->turns,
                     "list every turn of a game (its notation) under the game's line");
    battle->add_option("--save-replays", args->saveReplays,
                       "write each game K as DIR/game-K.rpl, the replay the game would save");
    CLI::Option* format = battle->get_option("--format");
    CLI::Option* placement = battle->get_option("--placement");
    openings->excludes(format)->excludes(placement);
    battle->callback([args, &status] {
        if (args->placement == "hand" && (!args->engines[0].empty() || !args->engines[1].empty())) {
            std::cerr << "stackmate-cli battle: --placement hand cannot be played by an engine "
                         "side, which plays the free moves only\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        // The 8x8 variant has no placement phase: both sides start from its fixed formation.
        if (args->format == 1 && args->placement == "hand") {
            std::cerr << "stackmate-cli battle: --placement hand cannot be played with --format "
                         "1, which always starts from its fixed formation\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        status = RunBattle(*args);
    });
}

const CLI::Validator& BattlePlayerValidator() {
    static const CLI::Validator validator(
        [](const std::string& text) {
            return BattlePlayer::Parse(text)
                       ? std::string()
                       : "'" + text +
                             "' is not a player: use random, ai3, master, "
                             "master:MS, master:nNODES (each Master with "
                             ":tT for T threads, 1 to " +
                             std::to_string(BattlePlayer::MAX_THREADS) + ") or a level 1 to " +
                             std::to_string(BattlePlayer::MAX_LEVEL);
        },
        "random|ai3|master[:MS|:nNODES][:tT]|LEVEL");
    return validator;
}

// A seed is a whole number from 0 to 2^64 - 1, written in decimal digits only: a sign, a
// fraction or a number beyond 64 bits would silently become another seed.
const CLI::Validator& SeedValidator() {
    static const CLI::Validator validator(
        [](const std::string& text) {
            uint64_t value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            return digits && error == std::errc() && end == text.data() + text.size()
                       ? std::string()
                       : "'" + text + "' is not a seed: use a whole number from 0 to " +
                             std::to_string(UINT64_MAX);
        },
        "0..2^64-1");
    return validator;
}

}  // namespace stackmate::cli
