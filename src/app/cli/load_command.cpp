// `stackmate-cli load`: a load generator for the game server. Idle connections wait in private
// rooms while games relay legal turns (from computer games recorded before the load starts and
// checked by the server's own referee) at a paced rate; it reports held connections, relay
// times, errors and, given the server's process id, the server's memory per connection.
#include <iostream>
#include <memory>
#include <string>

#include "app/cli/commands.h"
#include "game/battle_runner.h"
#include "game/game_manager.h"
#include "load/load_run.h"
#include "online/turn_payload.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "platform/open_file_limit.h"
#include "platform/text_resources.h"
#include "server/live_referee.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

namespace {

struct LoadArguments {
    std::vector<std::string> servers;
    load::LoadOptions options;
};

// Games recorded for the load, distinct by seed.
constexpr int RECORDED_GAMES = 8;
constexpr int RECORDED_MAX_PLIES = 120;
// Messages a second a server allows one connection unless started with --rate-limit.
constexpr double DEFAULT_SERVER_RATE_LIMIT = 20;

// Plays seeded games between random players from an empty board, then replays each through a
// referee of the server's kind, keeping the turns it accepts (every one, for a sound record)
// and the seat that played each.
std::vector<load::RecordedGame> RecordGames(int variant, uint64_t seed, std::string& error) {
    platform::HeadlessEngine engine;
    engine.MakeCurrent();
    engine.drawsPictures = false;
    Preferences::Init();
    Language::Create().LoadLanguage(0);
    GameSettings::Create();
    BattleOptions battle;
    battle.white = *BattlePlayer::Parse("random");
    battle.black = battle.white;
    battle.format = variant;
    battle.maxPlies = RECORDED_MAX_PLIES;
    battle.handPlacement = variant != 1;
    // Every turn of a game as the online relay carries it, read before its scene goes.
    std::vector<std::string> payloads;
    battle.afterGame = [&payloads](GameManager& game) {
        payloads.clear();
        for (const PlayerTurns& turn : game.Turns())
            payloads.push_back(FormatTurnPayload(turn));
    };
    std::vector<std::vector<std::string>> played;
    for (int i = 0; i < RECORDED_GAMES; ++i) {
        platform::LogCapture quiet;
        const auto result = PlayBattleGame(
            engine, [](platform::Scene& scene) { return BuildGameScene(scene); }, battle,
            seed + static_cast<uint64_t>(i));
        if (result) played.push_back(payloads);
    }
    const auto rules = server::LoadRulesData(platform::TextResources::DefaultRoot(), error);
    if (!rules) return {};
    std::vector<load::RecordedGame> games;
    for (const auto& payloads : played) {
        platform::LogCapture quiet;
        auto referee = server::CreateLiveReferee(*rules, variant);
        referee->NewGame(false);
        load::RecordedGame game;
        for (const std::string& payload : payloads) {
            const auto turn = ParseTurnPayload(payload);
            const int seat = referee->PlayerToMove();
            if (!turn || !referee->Play(seat, *turn).accepted) break;
            game.payloads.push_back(payload);
            game.movers.push_back(seat);
            if (referee->IsEnded()) break;
        }
        if (game.payloads.size() >= 2) games.push_back(std::move(game));
    }
    if (games.empty()) error = "no recorded game could be replayed by the referee";
    return games;
}

int RunLoadCommand(LoadArguments& args) {
    std::string error;
    for (const std::string& server : args.servers) {
        const auto target = load::ParseLoopbackUrl(server, error);
        if (!target) {
            std::cerr << "stackmate-cli load: " << error << "\n";
            return EXIT_BAD_INPUT;
        }
        args.options.targets.push_back(*target);
    }
    std::vector<load::RecordedGame> games;
    if (args.options.games > 0) {
        games = RecordGames(args.options.variant, args.options.seed, error);
        if (games.empty()) {
            std::cerr << "stackmate-cli load: " << error << "\n";
            return EXIT_FAILURE;
        }
        size_t turns = 0;
        for (const auto& game : games)
            turns += game.payloads.size();
        std::cerr << "stackmate-cli load: " << games.size() << " recorded games, " << turns
                  << " turns\n";
    }
    // Each player sends half the turns, after its hello and its room: over the server's
    // default limit it would be closed.
    if (args.options.games > 0 && args.options.rate / 2 + 2 > DEFAULT_SERVER_RATE_LIMIT)
        std::cerr << "stackmate-cli load: --rate " << args.options.rate
                  << " is over a default server's limit; start it with a higher --rate-limit\n";
    // The load holds thousands of sockets.
    platform::RaiseOpenFileLimit();
    const load::LoadReport report = load::RunLoad(args.options, games, std::cerr);
    std::cout << load::FormatReport(report) << std::flush;
    return report.errors == 0 ? 0 : 1;
}

}  // namespace

void AddLoadCommand(CLI::App& app, int& status) {
    auto args = std::make_shared<LoadArguments>();
    load::LoadOptions& o = args->options;
    CLI::App* load = app.add_subcommand(
        "load", "Load a game server on this machine: idle connections and relaying games");
    load->add_option("--server", args->servers,
                     "the server, ws://127.0.0.1:PORT (loopback only); given again, a game's "
                     "two players connect to two nodes of one server")
        ->required();
    load->add_option("--connections", o.connections,
                     "idle connections, each waiting in a private room (default 100)")
        ->check(CLI::Range(0, 1000000));
    load->add_option("--games", o.games, "games relaying at once (default 10)")
        ->check(CLI::Range(0, 100000));
    load->add_option("--duration", o.durationSeconds,
                     "seconds the games relay (default 10, at most a day)")
        ->check(CLI::Range(0.1, 86400.0));
    load->add_option("--rate", o.rate,
                     "moves a second per game, at most (default 10; each player sends half; the "
                     "server closes a connection sending over its --rate-limit, default 20)")
        ->check(CLI::Range(0.1, 100000.0));
    load->add_option("--seed", o.seed, "seed of the recorded games (default 1)");
    load->add_option("--server-pid", o.serverPid,
                     "the server's process id: report its memory per held connection")
        ->check(CLI::PositiveNumber);
    load->add_option("--threads", o.threads, "event loops of the load tool (default 2)")
        ->check(CLI::Range(1, 64));
    load->add_option("--variant", o.variant, "rule variant of the games: 0, 1 or 2 (default 0)")
        ->check(CLI::IsMember({0, 1, 2}));
    load->callback([args, &status] { status = RunLoadCommand(*args); });
}

}  // namespace stackmate::cli
