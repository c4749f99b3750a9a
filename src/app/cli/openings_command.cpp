// `stackmate-cli openings`: an opening set for matches, each opening the generated formations of
// a seed and a few random turns from them, kept when a short search finds it balanced.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "ai/master/search.h"
#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "game/ai_players.h"
#include "game/battle_runner.h"
#include "game/game_manager.h"
#include "online/battle_opening.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

namespace {

// Walks consecutive seeds, plays one random game from each on a single shared headless engine, and
// prints those that reach their ply cap with a search score near 0. AddOpeningsCommand binds the
// options to these fields, and its callback hands them to RunOpenings, which checks the data and
// the ply range before any game is set up. BalanceScore runs inside the afterGame hook, on the
// position where the random turns stopped.
struct OpeningsArguments {
    int format = 0;
    int count = 200;
    uint64_t seed = 1;
    int minPlies = 2;
    int maxPlies = 8;
    uint64_t nodes = 20000;
    int balance = 60;
};

// How many seeds are tried at most for each opening asked for, before the set is given up.
constexpr int TRIES_PER_OPENING = 40;

// The score of the position the game stands at for its side to move, by a search of `nodes`.
int BalanceScore(GameManager& game, uint64_t nodes) {
    GameManagerAIHost host(game);
    master::SearchBoard board;
    board.Reset(host.GetBoard(), game.Player(), false, host.GetLastMoves());
    master::SearchLimits limits;
    // The budget is counted in nodes, not time, so the speed of the machine is not what sets the
    // depth of the verdict.
    limits.movetimeMs = 0;
    limits.maxNodes = nodes;
    master::Search search;
    const master::SearchResult result = search.Run(board, limits, nullptr);
    // A search that finds no move gives MATE_SCORE, so the position counts as decided and not as a
    // level 0.
    return result.found ? result.info.score : master::MATE_SCORE;
}

int RunOpenings(const OpeningsArguments& args) {
    const std::optional<std::filesystem::path> root = CommandDataRoot("openings");
    if (!root) return EXIT_BAD_INPUT;
    std::string error;
    if (!CheckAuthoredData(*root, error)) {
        std::cerr << "stackmate-cli openings: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // This also keeps `span` below at least 1, so the modulo never divides by zero.
    if (args.minPlies > args.maxPlies) {
        std::cerr << "stackmate-cli openings: --min-plies is above --max-plies\n";
        return EXIT_BAD_INPUT;
    }
    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    std::set<std::string> seen;  // the same turns from the same formations are one opening
    int made = 0;
    // The bound is exclusive and shared by the whole set: seed 1 and count 200 give 8001, so seeds
    // 1 to 8000 may be tried, and one opening may use more than 40 of them.
    const uint64_t last = args.seed + static_cast<uint64_t>(args.count) * TRIES_PER_OPENING;
    for (uint64_t seed = args.seed; made < args.count && seed < last; ++seed) {
        BattleOptions options;
        options.white = *BattlePlayer::Parse("random");
        options.black = options.white;
        options.format = args.format;
        const int span = args.maxPlies - args.minPlies + 1;
        // The seed picks the length: with 2 to 8 plies the span is 7, so seed 6 plays 8 plies and
        // seed 7 plays 2.
        options.maxPlies = args.minPlies + static_cast<int>(seed % static_cast<uint64_t>(span));
        int score = master::MATE_SCORE;
        BattleOpening opening{args.format, seed, {}};
        options.afterGame = [&](GameManager& game) {
            // A finished game is not searched: the score stays at MATE_SCORE and the turns stay
            // empty.
            if (game.State() == ENDED) return;
            score = BalanceScore(game, args.nodes);
            for (const PlayerTurns& turn : game.Turns())
                opening.turns.push_back(*ParseTurnPayload(FormatTurnPayload(turn)));
        };
        platform::LogCapture log;
        const std::optional<BattleResult> result = PlayBattleGame(
            engine, [](platform::Scene& scene) { return BuildGameScene(scene); }, options, seed);
        // A failed setup ends the whole run, unlike a rejected seed; openings already printed stay
        // on stdout.
        if (!result) {
            std::cerr << "stackmate-cli openings: the game could not be set up\n";
            return EXIT_BAD_INPUT;
        }
        // The score is the side to move's, so its size alone counts: at the default 60, -60 is
        // kept and -61 is dropped.
        if (result->end != BattleEnd::MAXPLIES || std::abs(score) > args.balance) continue;
        // The 8x8 variant starts from one formation whatever the seed: only the turns count.
        std::string key = FormatOpening(opening);
        // Only the key is cut, from its first '|' on; the printed line keeps the full text.
        if (args.format == 1) key = key.substr(key.find('|'));
        // A duplicate uses up its seed without counting towards `made`.
        if (!seen.insert(key).second) continue;
        std::cout << FormatOpening(opening) << "\n";
        ++made;
    }
    if (made < args.count) {
        std::cerr << "stackmate-cli openings: only " << made << " balanced openings in "
                  << last - args.seed << " seeds\n";
        return EXIT_FAILURE;
    }
    return 0;
}

}  // namespace

void AddOpeningsCommand(CLI::App& app, int& status) {
    // Shared with the callback, because the options are parsed after this function has returned.
    auto args = std::make_shared<OpeningsArguments>();
    CLI::App* openings = app.add_subcommand(
        "openings",
        "Print an opening set for battle --openings: generated formations and random turns, "
        "kept when a short Master search finds them balanced");
    openings->add_option("--format", args->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    openings->add_option("--count", args->count, "openings to print (default 200)")
        ->check(CLI::Range(1, 100000));
    openings->add_option("--seed", args->seed, "the first seed tried (default 1)");
    openings->add_option("--min-plies", args->minPlies, "fewest random turns (default 2)")
        ->check(CLI::Range(0, 200));
    openings->add_option("--max-plies", args->maxPlies, "most random turns (default 8)")
        ->check(CLI::Range(0, 200));
    openings
        ->add_option("--nodes", args->nodes,
                     "the node budget of the search that judges the balance (default 20000)")
        ->check(CLI::Range(1000, 100000000));
    openings
        ->add_option("--balance", args->balance,
                     "the most the search's score may be from 0, in centipawns (default 60)")
        ->check(CLI::Range(0, 100000));
    openings->callback([args, &status] { status = RunOpenings(*args); });
}

}  // namespace stackmate::cli
