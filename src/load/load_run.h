#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "load/load_target.h"
#include "load/server_counts.h"

namespace stackmate::load {

// A legal game as the relay carries it: each turn's payload and the seat that plays it.
struct RecordedGame {
    std::vector<std::string> payloads;
    std::vector<int> movers;
};

struct LoadOptions {
    // With several targets (nodes of one server), a game's two players connect to the first
    // two, and the idle connections to each in turn.
    std::vector<LoadTarget> targets;
    // Idle connections, each waiting in a private room of its own and sending only pings.
    int connections = 100;
    int games = 10;  // games relaying at once
    double durationSeconds = 10;
    // Seconds at the games' start whose relays are counted but not timed (every game starts
    // at once, which no server sees in a steady state).
    double warmupSeconds = 0;
    double rate = 10;  // moves a second per game, at most
    uint64_t seed = 1;
    int serverPid = 0;  // 0: no memory figure
    int threads = 2;    // event loops, each with its share of the connections
    int variant = 0;
    // Source addresses 127.0.0.1 ... 127.0.0.N the connections are spread over.
    int sources = 1;
    // Seconds between the pings of an idle connection.
    double idlePingSeconds = 20;
};

struct LoadReport {
    int connections = 0;
    int held = 0;
    uint64_t relays = 0;
    double relaysPerSecond = 0;
    double p50Ms = 0, p99Ms = 0, p999Ms = 0, maxMs = 0;
    uint64_t errors = 0;
    // The most connections open at once from one source address.
    int connectionsPerSourceMax = 0;
    // The server's own counts: its connections while the idle ones were held (before the
    // games), and what it counted from the start of the run to its end.
    struct Server {
        int64_t connectionsHeld = 0;
        uint64_t relays = 0, rejectedMessages = 0, refusedConnections = 0;
    };
    std::optional<Server> server;
    std::optional<double> memoryKibPerConnection;
    long serverRssKibBefore = 0, serverRssKibHeld = 0;
};

// Opens the idle connections, then plays `options.games` games at once from `games` (in
// turn, a new private room each time one is played through) for the duration, and closes
// everything. Every phase has a time bound. The first few errors are described on `log`.
LoadReport RunLoad(const LoadOptions& options, const std::vector<RecordedGame>& games,
                   std::ostream& log);

// The report's lines, as `stackmate-cli load` prints them.
std::string FormatReport(const LoadReport& report);

// Resident memory of a process in KiB, from /proc; 0 when it cannot be read.
long ResidentKib(int pid);

}  // namespace stackmate::load
