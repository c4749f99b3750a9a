// stackmate-server: the online game server.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>
#include <memory>

#include "app/server/server_arguments.h"
#include "platform/headless/headless_engine.h"
#include "platform/open_file_limit.h"
#include "platform/text_resources.h"
#include "server/game_server.h"
#include "server/keyed_hash.h"
#include "server/live_referee.h"
#include "server/redis/redis_nodes.h"
#include "server/server_store.h"

namespace {

using namespace stackmate;

void StartLogging(const std::string& level) {
    // Log lines go to stderr; stdout carries the one line that names the bound port.
    spdlog::set_default_logger(spdlog::stderr_color_mt("stackmate-server"));
    spdlog::set_level(spdlog::level::from_str(level));
}

void WarnOfOpenFileLimit(int maxConnections) {
    // Every connection is a descriptor; beyond the hard limit only the operator can go.
    const uint64_t openFiles = platform::RaiseOpenFileLimit();
    if (openFiles < static_cast<uint64_t>(maxConnections))
        spdlog::warn(
            "open-file limit {} is below --max-connections {}: raise the hard limit "
            "(ulimit -Hn, LimitNOFILE) to hold them all",
            openFiles, maxConnections);
}

// Joins the other nodes through Redis; nullptr, with the reason in `error`, when it cannot.
// `redisLost` is set when Redis goes later (the server then stops).
std::unique_ptr<server::redis::RedisNodes> JoinNodes(server::GameServer& gameServer,
                                                     const server::ServerArguments& arguments,
                                                     const server::KeyedHash& hash, bool& redisLost,
                                                     std::string& error) {
    auto nodes = server::redis::RedisNodes::Join(gameServer.Loop(), *arguments.redis,
                                                 arguments.nodeId, hash, error);
    if (!nodes) return nullptr;
    nodes->OnLost([&gameServer, &redisLost] {
        redisLost = true;
        gameServer.Stop();
    });
    auto* joined = nodes.get();
    gameServer.JoinNodes(
        nodes->Directory(), *nodes, [joined] { joined->Leave(); },
        [joined] { return joined->Flushed(); }, [joined] { return joined->Trouble(); });
    return nodes;
}

// Listens and runs until a stop signal or the loss of Redis: the exit status.
int Serve(const server::ServerArguments& arguments, const server::RulesData& rules) {
    // Alone, the server's digests never leave it: a key of its own. Nodes share theirs.
    const server::KeyedHash hash =
        arguments.redis ? server::KeyedHash(arguments.redisKey) : server::KeyedHash::Random();
    server::GameServer gameServer(arguments.options, rules, hash);
    // Declared after the server: gone before the server's event loop is.
    std::unique_ptr<server::redis::RedisNodes> nodes;
    bool redisLost = false;
    std::string error;
    if (arguments.redis) {
        nodes = JoinNodes(gameServer, arguments, hash, redisLost, error);
        if (!nodes) {
            std::cerr << "stackmate-server: " << error << "\n";
            return 1;
        }
    }
    // After the server, so that its threads are gone before the server's event loop is.
    std::unique_ptr<server::ServerStore> store;
    if (arguments.database.kind != server::store::DatabaseTarget::NONE) {
        store = server::ServerStore::Open(gameServer, arguments.database,
                                          arguments.databaseConnections, arguments.accountLimits,
                                          arguments.apiRequestsPerMinute, error);
        if (!store) {
            std::cerr << "stackmate-server: " << error << "\n";
            return 1;
        }
    }
    if (!gameServer.Listen(error)) {
        std::cerr << "stackmate-server: " << error << "\n";
        return 1;
    }
    std::cout << "stackmate-server listening on " << arguments.options.host << ":"
              << gameServer.Port() << std::endl;
    gameServer.Run();
    spdlog::info("stopped");
    return redisLost ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = server::ParseServerArguments(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    const server::ServerArguments& arguments = parsed.arguments;
    StartLogging(arguments.options.logLevel);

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
    WarnOfOpenFileLimit(arguments.options.maxConnections);
    return Serve(arguments, *rules);
}
