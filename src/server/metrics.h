#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace stackmate::server {

// The server's counters and gauges, served on /metrics in the Prometheus text format.
struct Metrics {
    // gauges
    int64_t connections = 0;
    int64_t openSockets = 0;  // every socket from accept, before and after the upgrade
    int64_t queuedPlayers = 0;
    int64_t rooms = 0;
    int64_t heldRooms = 0;  // rooms with a seat held for a dropped player
    int64_t heldSeats = 0;
    int64_t referees =
        0;  // rooms whose game is kept in a referee (held rooms without a turn are not)
    int64_t spectators = 0;
    int64_t forwardedPlayers = 0;  // this node's players whose room another node referees
    int64_t remotePlayers = 0;     // other nodes' players in this node's rooms
    int64_t residentBytes = 0;
    // counters
    uint64_t relays = 0;
    uint64_t refusedHolds = 0;    // dropped players not held a seat: a cap was reached
    uint64_t throttledJoins = 0;  // room lookups refused after too many failures of an address
    // Also counted by the connections' own event loops and the listener.
    std::atomic<uint64_t> rejectedMessages = 0;
    std::atomic<uint64_t> refusedConnections = 0;
    std::atomic<uint64_t> acceptPauses = 0;  // accept failed (no descriptor left) and waited

    std::string Prometheus() const;
};

}  // namespace stackmate::server
