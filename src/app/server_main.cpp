// stackmate-server: the online game server.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "platform/headless/headless_engine.h"
#include "platform/open_file_limit.h"
#include "platform/text_resources.h"
#include "server/game_server.h"
#include "server/live_referee.h"
#include "server/node_bus.h"
#include "server/redis/redis_nodes.h"

int main(int argc, char** argv) {
    using namespace stackmate;
    CLI::App app{
        "Stackmate game server: quick matches, private rooms, spectators; every move "
        "refereed"};
    app.set_version_flag("--version", std::string("stackmate-server ") + STACKMATE_VERSION);
    server::ServerOptions options;
    int seatHold = static_cast<int>(options.seatHold.count());
    int moveLimit = static_cast<int>(options.moveLimit.count());
    app.add_option("--host", options.host, "Address to listen on (default 0.0.0.0)");
    app.add_option("--port", options.port, "Port to listen on (default 7777; 0 picks a free one)");
    app.add_option("--max-connections", options.maxConnections,
                   "Connections beyond this are refused at the handshake (default 20000)")
        ->check(CLI::PositiveNumber);
    app.add_option("--log-level", options.logLevel,
                   "trace, debug, info (default), warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    app.add_option("--seat-hold", seatHold,
                   "Seconds a private room keeps a dropped player's seat (default 300)")
        ->check(CLI::PositiveNumber);
    app.add_option("--move-limit", moveLimit,
                   "Seconds per move in a public match, 5 s of grace on top (default 60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--io-threads", options.ioThreads,
                   "Threads for the connections' reads and writes (default 1: everything on one "
                   "event loop; more put the lobby and the referees on a loop of their own)")
        ->check(CLI::Range(1, 256));
    app.add_option("--rate-limit", options.maxMessagesPerSecond,
                   "Messages a second one connection may send before it is closed (default 20; "
                   "raised only for benchmarks)")
        ->check(CLI::PositiveNumber);
    std::string redisUrl, nodeId;
    app.add_option("--redis", redisUrl,
                   "Share players with other nodes through Redis at redis://HOST:PORT");
    app.add_option("--node-id", nodeId,
                   "This node's name among the nodes (with --redis; up to 32 of A-Z a-z 0-9 _ -)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    std::optional<server::redis::RedisAddress> redisAddress;
    if (!redisUrl.empty() || !nodeId.empty()) {
        std::string error;
        if (redisUrl.empty() || nodeId.empty()) {
            std::cerr << "stackmate-server: --redis and --node-id go together\n";
            return 2;
        }
        redisAddress = server::redis::ParseRedisUrl(redisUrl, error);
        if (!redisAddress) {
            std::cerr << "stackmate-server: --redis: " << error << "\n";
            return 2;
        }
        if (!server::IsValidNodeId(nodeId)) {
            std::cerr << "stackmate-server: --node-id: '" << nodeId
                      << "' is not 1 to 32 of A-Z a-z 0-9 _ -\n";
            return 2;
        }
    }
    options.seatHold = std::chrono::seconds(seatHold);
    options.moveLimit = std::chrono::seconds(moveLimit);
    // Log lines go to stderr; stdout carries the one line that names the bound port.
    spdlog::set_default_logger(spdlog::stderr_color_mt("stackmate-server"));
    spdlog::set_level(spdlog::level::from_str(options.logLevel));

    // The referees play on the game's own controller, which reads the authored data through an
    // engine; the server's has no window.
    platform::HeadlessEngine engine;
    engine.MakeCurrent();
    std::string error;
    const auto rules = server::LoadRulesData(platform::TextResources::DefaultRoot(), error);
    if (!rules) {
        std::cerr << "stackmate-server: " << error << "\n";
        return 2;
    }
    // Every connection is a descriptor; beyond the hard limit only the operator can go.
    const uint64_t openFiles = platform::RaiseOpenFileLimit();
    if (openFiles < static_cast<uint64_t>(options.maxConnections))
        spdlog::warn(
            "open-file limit {} is below --max-connections {}: raise the hard limit "
            "(ulimit -Hn, LimitNOFILE) to hold them all",
            openFiles, options.maxConnections);
    server::GameServer gameServer(options, *rules);
    // Declared after the server: gone before the server's event loop is.
    std::unique_ptr<server::redis::RedisNodes> nodes;
    bool redisLost = false;
    if (redisAddress) {
        nodes = server::redis::RedisNodes::Join(gameServer.Loop(), *redisAddress, nodeId, error);
        if (!nodes) {
            std::cerr << "stackmate-server: " << error << "\n";
            return 1;
        }
        nodes->OnLost([&] {
            redisLost = true;
            gameServer.Stop();
        });
        auto* joined = nodes.get();
        gameServer.JoinNodes(
            nodes->Directory(), *nodes, [joined] { joined->Leave(); },
            [joined] { return joined->Flushed(); });
    }
    if (!gameServer.Listen(error)) {
        std::cerr << "stackmate-server: " << error << "\n";
        return 1;
    }
    std::cout << "stackmate-server listening on " << options.host << ":" << gameServer.Port()
              << std::endl;
    gameServer.Run();
    spdlog::info("stopped");
    return redisLost ? 1 : 0;
}
