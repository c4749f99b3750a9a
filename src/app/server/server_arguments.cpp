/*
 * Turns the command line into a ParsedArguments: either settings ready to run with or an exit
 * status. Three helpers register the options with CLI11, many bound straight to fields of the
 * result and the rest to an OptionTargets that lives as long as the parse. Afterwards the Redis
 * options are checked, then the database, whose default depends on them, then the web root. A
 * failed check prints its reason on standard error and returns at once with status 2.
 */
#include "app/server/server_arguments.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "server/keyed_hash.h"
#include "server/node_bus.h"
#include "server/web_root.h"

namespace stackmate::server {

namespace {

// The options and what they are read into; the seconds are read as ints first.
struct OptionTargets {
    // ParseServerArguments fills this struct by position, so the order of the fields must match
    // its initializer list: three ints, then three strings. The zeros are replaced there before
    // any option is registered.
    int seatHold = 0;
    int moveLimit = 0;
    int handshakeTimeout = 0;
    // An empty redisUrl or database stands for an option that was not given; the checks below rely
    // on it.
    std::string redisUrl;
    std::string redisKeyFile;
    std::string database;
};

// CLI11 keeps references to the bound variables and writes them during app.parse, so options and
// targets must outlive that call. An option left out leaves its variable untouched: the real
// defaults are the initial values of the fields, and the numbers in the help texts have to be kept
// in step by hand.
void AddServerOptions(CLI::App& app, ServerOptions& options, OptionTargets& targets) {
    app.add_option("--host", options.host, "Address to listen on (default 0.0.0.0)");
    app.add_option("--port", options.port, "Port to listen on (default 7777; 0 picks a free one)");
    app.add_option("--max-connections", options.maxConnections,
                   "Sockets open at once, counted from accept; beyond it new connections are "
                   "refused (default 20000)")
        ->check(CLI::PositiveNumber);
    app.add_option("--log-level", options.logLevel,
                   "trace, debug, info (default), warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    app.add_option("--seat-hold", targets.seatHold,
                   "Seconds a private room keeps a dropped player's seat (default 300)")
        ->check(CLI::PositiveNumber);
    // NonNegativeNumber lets 0 through, so both caps on held seats can be set to 0, while the
    // PositiveNumber of --seat-hold refuses it.
    app.add_option("--max-held-seats", options.maxHeldSeats,
                   "Seats held for dropped players at once (default 10000)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--max-held-seats-per-address", options.maxHeldSeatsPerAddress,
                   "Seats held at once for the players of one address (default 16)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--failed-joins-per-minute", options.maxFailedJoinsPerMinute,
                   "Failed room lookups (wrong secret, full room, no seat) one address may make "
                   "in a minute before its next ones are refused (default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--move-limit", targets.moveLimit,
                   "Seconds per move in a public match, 5 s of grace on top (default 60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--handshake-timeout", targets.handshakeTimeout,
                   "Seconds a new socket has to send its request, and a closing one to finish "
                   "(default 5)")
        ->check(CLI::PositiveNumber);
    // Both ends of the range are accepted: 1 and 256 pass, 0 and 257 fail the parse.
    app.add_option("--io-threads", options.ioThreads,
                   "Threads for the connections' reads and writes (default 1: everything on one "
                   "event loop; more put the lobby and the referees on a loop of their own)")
        ->check(CLI::Range(1, 256));
    // Only the text is stored here. Whether the folder can be served is tested after the parse,
    // and type_name changes nothing but the label in the help.
    app.add_option("--web-root", options.webRoot,
                   "Serve the browser build's page from this folder over HTTP on the same port "
                   "(default: the installed page, PREFIX/share/stackmate/web, when there is one)")
        ->type_name("DIR");
    app.add_option("--rate-limit", options.maxMessagesPerSecond,
                   "Frames a second (messages, pings, pongs) one connection may send before it "
                   "is closed (default 20; raised only for benchmarks)")
        ->check(CLI::PositiveNumber);
}

// Nothing is validated while parsing, because these options are right or wrong only together;
// CheckNodeArguments does it. The URL and the key file go through targets since the result holds
// the parsed address and the loaded key instead.
void AddNodeOptions(CLI::App& app, ServerArguments& arguments, OptionTargets& targets) {
    app.add_option("--redis", targets.redisUrl,
                   "Share players with other nodes through Redis at redis://HOST:PORT");
    app.add_option("--node-id", arguments.nodeId,
                   "This node's name among the nodes (with --redis; up to 32 of A-Z a-z 0-9 _ -)");
    app.add_option("--redis-key-file", targets.redisKeyFile,
                   "With --redis: the file holding the deployment's key, the same on every node "
                   "(else the environment's STACKMATE_REDIS_KEY)");
}

void AddStoreOptions(CLI::App& app, ServerArguments& arguments, OptionTargets& targets) {
    app.add_option("--database", targets.database,
                   "Where players, ratings and finished games are kept: none, sqlite:PATH or "
                   "postgresql://USER@HOST:PORT/DB (default sqlite:$XDG_DATA_HOME/"
                   "stackmate-server/stackmate.db; none with --redis)");
    app.add_option("--database-connections", arguments.databaseConnections,
                   "Connections to the database, each on a thread of its own (default 4)")
        ->check(CLI::Range(1, 64));
    // Only the limit per name has an option. The sign-in limit per address is derived from it once
    // the parse is done.
    AccountLimits& limits = arguments.accountLimits;
    app.add_option("--failed-sign-ins-per-minute", limits.failedSignInsPerNamePerMinute,
                   "Failed sign-ins to one account's name in a minute before its next ones are "
                   "refused (default 5; an address gets four times as many)")
        ->check(CLI::PositiveNumber);
    app.add_option("--registrations-per-minute", limits.registrationsPerAddressPerMinute,
                   "Accounts one address may register in a minute (default 5)")
        ->check(CLI::PositiveNumber);
    app.add_option("--api-requests-per-minute", arguments.apiRequestsPerMinute,
                   "Requests to the archive's HTTP API one address may make in a minute "
                   "(default 120)")
        ->check(CLI::PositiveNumber);
}

// The database checked with the Redis options; an error to say, or "".
std::string CheckDatabase(ServerArguments& arguments, const OptionTargets& targets) {
    using store::DatabaseTarget;
    // arguments.redis must be settled by now, so CheckNodeArguments has to run first; otherwise a
    // node would be given the SQLite default.
    if (targets.database.empty()) {
        // Nodes share no SQLite file: without a database named they keep nothing.
        arguments.database =
            arguments.redis ? DatabaseTarget{DatabaseTarget::NONE, {}}
                            : DatabaseTarget{DatabaseTarget::SQLITE, store::DefaultSqlitePath()};
        return {};
    }
    std::string error;
    // Parsed into a local and stored only after the SQLite test, so a refused target never reaches
    // arguments.
    const auto target = store::ParseDatabaseTarget(targets.database, error);
    if (!target) return "--database: " + error;
    if (arguments.redis && target->kind == DatabaseTarget::SQLITE)
        return "--database sqlite: cannot be shared by the nodes of --redis: give them one "
               "PostgreSQL (--database postgresql://USER@HOST:PORT/DB), or --database none";
    arguments.database = *target;
    return {};
}

// The Redis options checked together; an error to say, or "".
std::string CheckNodeArguments(ServerArguments& arguments, const OptionTargets& targets) {
    // Neither option means a server on its own: arguments.redis stays empty and no key is loaded.
    if (targets.redisUrl.empty() && arguments.nodeId.empty()) return {};
    // Both being absent was handled above, so an empty one here means that exactly one was given.
    if (targets.redisUrl.empty() || arguments.nodeId.empty())
        return "--redis and --node-id go together";
    std::string error;
    // The address is stored before the id and the key are checked, so arguments is complete only
    // when this function returns an empty string.
    arguments.redis = redis::ParseRedisUrl(targets.redisUrl, error);
    if (!arguments.redis) return "--redis: " + error;
    if (!IsValidNodeId(arguments.nodeId))
        return "--node-id: '" + arguments.nodeId + "' is not 1 to 32 of A-Z a-z 0-9 _ -";
    // Nodes key what they keep in Redis alike, so a key built in would be everyone's.
    const auto key = LoadDeploymentKey(targets.redisKeyFile, error);
    // The message is passed on without an option's name in front. It has to be non-empty, since
    // the caller takes an empty string for success.
    if (!key) return error;
    arguments.redisKey = *key;
    return {};
}

}  // namespace

ParsedArguments ParseServerArguments(int argc, char** argv) {
    CLI::App app{
        "Stackmate game server: quick matches, private rooms, spectators; every move "
        "refereed"};
    app.set_version_flag("--version", std::string("stackmate-server ") + STACKMATE_VERSION);
    ParsedArguments parsed;
    ServerOptions& options = parsed.arguments.options;
    // Seeds the ints with the defaults of ServerOptions, so that an option left out is copied back
    // unchanged: 300 goes in for the seat hold, the parse leaves it alone and 300 seconds come
    // out. count() gives a duration in its own unit, so these three fields have to be kept in
    // seconds.
    OptionTargets targets{static_cast<int>(options.seatHold.count()),
                          static_cast<int>(options.moveLimit.count()),
                          static_cast<int>(options.handshakeTimeout.count()),
                          {},
                          {},
                          {}};
    AddServerOptions(app, options, targets);
    AddNodeOptions(app, parsed.arguments, targets);
    AddStoreOptions(app, parsed.arguments, targets);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version too. app.exit prints the text or the error and
        // returns 0 for those two; its various other codes are folded into 2.
        parsed.exitStatus = app.exit(e) == 0 ? 0 : 2;
        return parsed;
    }
    std::string error = CheckNodeArguments(parsed.arguments, targets);
    // Skipped after a Redis error, so the first problem found is the one printed.
    if (error.empty()) error = CheckDatabase(parsed.arguments, targets);
    if (!error.empty()) {
        std::cerr << "stackmate-server: " << error << "\n";
        parsed.exitStatus = 2;
        return parsed;
    }
    if (options.webRoot.empty()) {
        // Having no installed page is not an error: webRoot then stays empty.
        if (const auto installed = WebRoot::InstalledFolder()) options.webRoot = *installed;
    } else if (std::string error; !WebRoot::Open(options.webRoot, error)) {
        // This error is the one declared in the condition and hides the outer one. The open is
        // only a test whose result is dropped; a folder named by the user must pass it, while the
        // installed one is taken as found.
        std::cerr << "stackmate-server: --web-root: " << error << "\n";
        parsed.exitStatus = 2;
        return parsed;
    }
    AccountLimits& limits = parsed.arguments.accountLimits;
    // Computed after the parse so that it follows the option: 5 per name gives an address 20, and
    // 10 gives it 40.
    limits.failedSignInsPerAddressPerMinute = 4 * limits.failedSignInsPerNamePerMinute;
    // The early returns above skip these copies, so a caller must look at exitStatus before using
    // the options.
    options.seatHold = std::chrono::seconds(targets.seatHold);
    options.moveLimit = std::chrono::seconds(targets.moveLimit);
    options.handshakeTimeout = std::chrono::seconds(targets.handshakeTimeout);
    return parsed;
}

}  // namespace stackmate::server
