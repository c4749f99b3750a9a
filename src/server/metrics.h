#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace stackmate::server {

// The server's counters and gauges, served on /metrics in the Prometheus text format.
struct Metrics {
    // gauges
    int64_t connections = 0;
    int64_t queuedPlayers = 0;
    int64_t rooms = 0;
    int64_t spectators = 0;
    int64_t forwardedPlayers = 0;  // this node's players whose room another node referees
    int64_t remotePlayers = 0;     // other nodes' players in this node's rooms
    // counters
    uint64_t relays = 0;
    // Also counted by the connections' own event loops.
    std::atomic<uint64_t> rejectedMessages = 0;
    std::atomic<uint64_t> refusedConnections = 0;

    std::string Prometheus() const;
};

}  // namespace stackmate::server
